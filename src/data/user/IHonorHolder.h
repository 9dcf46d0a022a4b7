#pragma once
#include <vector>

// The player's held honors as a match reads and extends them.
class IHonorHolder {
public:
    virtual ~IHonorHolder() = default;
    virtual std::vector<unsigned> heldHonorIds() const = 0;
    virtual void addHonor(int id) = 0;
};
