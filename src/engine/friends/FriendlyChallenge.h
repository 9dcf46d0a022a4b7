#pragma once

// The states a friendly challenge moves through; each "challenge" request
// carries the state its sender moves the challenge to.
class FriendlyChallenge {
public:
    static constexpr int STATE_INVALID = -1;              // never sent
    static constexpr int STATE_CANCELED = 0;              // withdrawn, declined or partner lost (either side)
    static constexpr int STATE_PENDING_ACCEPTANCE = 1;    // the challenger asks
    static constexpr int STATE_PENDING_CONFIRMATION = 2;  // the challenged friend accepts
    static constexpr int STATE_STARTING_MATCH = 3;        // the challenger confirms; both start the match

    static bool isValid(int state) { return state >= STATE_CANCELED && state <= STATE_STARTING_MATCH; }
};
