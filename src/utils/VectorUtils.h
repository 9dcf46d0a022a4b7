#pragma once
#include <vector>

// Copies any indexable list into a plain vector, in order.
class VectorUtils {
public:
    template <typename List>
    static auto vectorToArray(const List& v) {
        std::vector<std::decay_t<decltype(v[0])>> out;
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(v[i]);
        return out;
    }
};
