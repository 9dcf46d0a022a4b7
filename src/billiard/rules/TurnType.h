#pragma once
#include <string>

// The kind of a turn. Three shared instances compared by identity; the match
// room codes them 0, 1 and 2.
class TurnType {
public:
    static const TurnType NORMAL;
    static const TurnType IN_HAND;
    static const TurnType BREAKING;

    bool isNormal() const { return this == &NORMAL; }
    bool isInHand() const { return this == &IN_HAND; }
    bool isBreaking() const { return this == &BREAKING; }
    int code() const { return code_; }
    const std::string& toString() const { return text_; }

    // The instance for a room code, or null for anything outside 0..2.
    static const TurnType* fromCode(int code);

    TurnType(const TurnType&) = delete;
    TurnType& operator=(const TurnType&) = delete;

private:
    TurnType(int code, std::string text) : code_(code), text_(std::move(text)) {}
    int code_;
    std::string text_;
};
