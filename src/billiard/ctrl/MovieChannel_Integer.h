#pragma once
#include <vector>

// A run-length channel of whole numbers: a value entry on each change (or
// when forced), a run of n unchanged frames as one entry -n before the next
// value entry.
class MovieChannel_Integer {
public:
    int idle = 0;
    int prev = -1;
    std::vector<int> list;

    void add(int value, bool forced = false) {
        if (value != prev || forced) {
            if (idle > 0) list.push_back(-idle);
            idle = 0;
            list.push_back(value);
            prev = value;
        } else {
            ++idle;
        }
    }
    // Closes the batch: a channel that wrote anything adds its pending idle run.
    void closeBatch() {
        if (!list.empty() && idle > 0) list.push_back(-idle);
    }
    void clear() {
        list.clear();
        idle = 0;
    }
};
