#pragma once

// The match-kind codes of the room data and the rejoin record.
struct MatchType {
    static constexpr int ONE_VS_ONE = 1;
    static constexpr int FIRENDLY = 2;
    static constexpr int TOURNAMENT = 3;
    static constexpr int ONE_VS_ONE_PLUS = 4;

    static bool isValid(int code) { return code >= ONE_VS_ONE && code <= ONE_VS_ONE_PLUS; }
};
