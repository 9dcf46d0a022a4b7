#pragma once
#include <memory>
#include <string>

// One foul: its text (also its text form) in the language current when it was
// made, and its code 0..11 (-1 for the device rules' early-eight foul, which
// has no code).
class Faul {
public:
    static constexpr int POCKETED_CUE_BALL = 0;
    static constexpr int ILLEGAL_BREAK_NO_BALLS_HIT = 1;
    static constexpr int ILLEGAL_BREAK_NOT_ENOUGH_RAILING = 2;
    static constexpr int NO_BALLS_HIT = 3;
    static constexpr int FIRST_CONTACT_NOT_SOLID_OR_STRIPED = 4;
    static constexpr int FIRST_CONTACT_NOT_EIGHT_BALL = 5;
    static constexpr int FIRST_CONTACT_NOT_SOLID = 6;
    static constexpr int FIRST_CONTACT_NOT_STRIPED = 7;
    static constexpr int NO_RAILING_HIT = 8;
    static constexpr int POCKETED_8BALL_PREMATURELY = 9;
    static constexpr int TIMER_RUN_OUT = 10;
    static constexpr int WRONG_POCKET = 11;
    static constexpr int COUNT = 12;

    Faul(std::string text, int code = -1) : text(std::move(text)), code(code) {}

    const std::string text;
    const int code;
    const std::string& toString() const { return text; }

    static std::shared_ptr<Faul> get_POCKETED_CUE_BALL();
    static std::shared_ptr<Faul> get_ILLEGAL_BREAK_NO_BALLS_HIT();
    static std::shared_ptr<Faul> get_ILLEGAL_BREAK_NOT_ENOUGH_RAILING();
    static std::shared_ptr<Faul> get_NO_BALLS_HIT();
    static std::shared_ptr<Faul> get_FIRST_CONTACT_NOT_SOLID_OR_STRIPED();
    static std::shared_ptr<Faul> get_FIRST_CONTACT_NOT_EIGHT_BALL();
    static std::shared_ptr<Faul> get_FIRST_CONTACT_NOT_SOLID();
    static std::shared_ptr<Faul> get_FIRST_CONTACT_NOT_STRIPED();
    static std::shared_ptr<Faul> get_NO_RAILING_HIT();
    static std::shared_ptr<Faul> get_POCKETED_8BALL_PREMATURELY();
    static std::shared_ptr<Faul> get_TIMER_RUN_OUT();
    static std::shared_ptr<Faul> get_WRONG_POCKET();

    // The foul with that code, or null for any value outside 0..11 (the room
    // may send anything).
    static std::shared_ptr<Faul> fromInt(int i);
};
