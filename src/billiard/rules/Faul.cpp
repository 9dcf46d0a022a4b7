/*
 * Makes foul objects by pairing a text of the current language with a fixed code. The named
 * getters and fromInt() all end in make(), so a foul decided on the device and one received as a
 * number carry the same text and code.
 */
#include "billiard/rules/Faul.h"

#include "App.h"
#include "lang/LanguageManager.h"

namespace {
// The texts come from the language current at the moment the foul is made.
const Strings& strings() {
    // Without an app or its language manager the English texts serve, built on first need and then
    // kept.
    if (App::hasInstance() && App::_I_().languages) return App::_I_().languages->STRINGS();
    static const Strings english = Strings::english();
    return english;
}

std::shared_ptr<Faul> make(Strings::TextMember key, int code) {
    // The text is copied into the foul, so a later language change leaves existing fouls as they
    // are.
    return std::make_shared<Faul>(strings().*key, code);
}
} // namespace

// clang-format off
std::shared_ptr<Faul> Faul::get_POCKETED_CUE_BALL() { return make(&Strings::pocketedCueBall, 0); }
// Each number in these getters must agree with the header's constant of the same name and with the
// case in fromInt(), because nothing ties the three together.
std::shared_ptr<Faul> Faul::get_ILLEGAL_BREAK_NO_BALLS_HIT() { return make(&Strings::iBcueballDidntStrikeAnother, 1); }
std::shared_ptr<Faul> Faul::get_ILLEGAL_BREAK_NOT_ENOUGH_RAILING() { return make(&Strings::iBatLeast3BallsHitRailing, 2); }
std::shared_ptr<Faul> Faul::get_NO_BALLS_HIT() { return make(&Strings::cueballDidntStrikeAnother, 3); }
// For an open table, where only the eight is a wrong first contact.
std::shared_ptr<Faul> Faul::get_FIRST_CONTACT_NOT_SOLID_OR_STRIPED() { return make(&Strings::failedToHitNot8Ball, 4); }
std::shared_ptr<Faul> Faul::get_FIRST_CONTACT_NOT_EIGHT_BALL() { return make(&Strings::failedToHit8Ball, 5); }
std::shared_ptr<Faul> Faul::get_FIRST_CONTACT_NOT_SOLID() { return make(&Strings::failedToHitSolidBall, 6); }
std::shared_ptr<Faul> Faul::get_FIRST_CONTACT_NOT_STRIPED() { return make(&Strings::failedToHitStripedBall, 7); }
std::shared_ptr<Faul> Faul::get_NO_RAILING_HIT() { return make(&Strings::noObjectBallsHitRailing, 8); }
std::shared_ptr<Faul> Faul::get_POCKETED_8BALL_PREMATURELY() { return make(&Strings::pocketed8ballPrematurely, 9); }
std::shared_ptr<Faul> Faul::get_TIMER_RUN_OUT() { return make(&Strings::runOutOfTime, 10); }
std::shared_ptr<Faul> Faul::get_WRONG_POCKET() { return make(&Strings::wrongPocket, 11); }
// clang-format on

std::shared_ptr<Faul> Faul::fromInt(int i) {
    // Each call makes a new object, so compare fouls by code and not by pointer. Code 10, for
    // instance, gives a fresh time foul.
    switch (i) {
        case 0: return get_POCKETED_CUE_BALL();
        case 1: return get_ILLEGAL_BREAK_NO_BALLS_HIT();
        case 2: return get_ILLEGAL_BREAK_NOT_ENOUGH_RAILING();
        case 3: return get_NO_BALLS_HIT();
        case 4: return get_FIRST_CONTACT_NOT_SOLID_OR_STRIPED();
        case 5: return get_FIRST_CONTACT_NOT_EIGHT_BALL();
        case 6: return get_FIRST_CONTACT_NOT_SOLID();
        case 7: return get_FIRST_CONTACT_NOT_STRIPED();
        case 8: return get_NO_RAILING_HIT();
        case 9: return get_POCKETED_8BALL_PREMATURELY();
        case 10: return get_TIMER_RUN_OUT();
        case 11: return get_WRONG_POCKET();
        // Callers have to be ready for null here.
        default: return nullptr;
    }
}
