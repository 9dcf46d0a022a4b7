#pragma once
#include <memory>

struct HonorDataModel;

// The overlay's honor cards: queues one card for a configuration honor.
class IHonorCards {
public:
    virtual ~IHonorCards() = default;
    virtual void showNotification(std::shared_ptr<const HonorDataModel> honor) = 0;
};
