/*
 * Defines the three shared kinds; fromCode() hands back their addresses, so results still match
 * the identity checks.
 */
#include "billiard/rules/TurnType.h"

const TurnType TurnType::NORMAL{0, "Normal"};
const TurnType TurnType::IN_HAND{1, "Ball-in-hand"};
const TurnType TurnType::BREAKING{2, "Breaking"};

const TurnType* TurnType::fromCode(int code) {
    switch (code) {
        case 0: return &NORMAL;
        case 1: return &IN_HAND;
        case 2: return &BREAKING;
        default: return nullptr;
    }
}
