/*
 * Builds the fixed table of packaged sounds: each constant derives its file path from a name and
 * an extension, and all() gathers copies of them into one list. The constants are set up during
 * static initialisation, so all() must first be called after that, or it would copy objects not
 * yet built.
 */
#include "engine/audio/SoundsUtils.h"

// The path is put together from the members, not from the parameters, which have been moved from
// by then. This relies on name and format being declared before path in the class. For example
// "sfx_win" and ".mp3" give "sfx/sfx_win.mp3".
SoundsUtils::SoundsUtils(std::string n, std::string f)
    : name(std::move(n)), format(std::move(f)), path("sfx/" + name + format) {}

const SoundsUtils SoundsUtils::ACHIEVEMENT("sfx_achievement", ".wav");
const SoundsUtils SoundsUtils::BALL_COLLISION("sfx_ball_collision", ".wav");
const SoundsUtils SoundsUtils::BOX_DROP("sfx_box_drop", ".mp3");
const SoundsUtils SoundsUtils::BOX_OPEN("sfx_box_open", ".mp3");
const SoundsUtils SoundsUtils::BOX_SHAKE("sfx_box_shake", ".mp3");
const SoundsUtils SoundsUtils::BUTTON_CLICK("sfx_button_click", ".wav");
const SoundsUtils SoundsUtils::CHALLENGE("sfx_challenge", ".mp3");
const SoundsUtils SoundsUtils::CLOCK("sfx_clock", ".wav");
const SoundsUtils SoundsUtils::COLLISION_STRONG("sfx_cue_collision_strong", ".wav");
const SoundsUtils SoundsUtils::COLLISION_WEAK("sfx_cue_collision_weak", ".wav");
const SoundsUtils SoundsUtils::CUSHION_COLLISION("sfx_cushion_collision", ".wav");
const SoundsUtils SoundsUtils::FOUL("sfx_foul", ".mp3");
const SoundsUtils SoundsUtils::LEVEL_UP("sfx_level_up", ".mp3");
const SoundsUtils SoundsUtils::LOSE("sfx_lose", ".mp3");
const SoundsUtils SoundsUtils::OPPONENT_FOUND("sfx_opponent_found", ".mp3");
const SoundsUtils SoundsUtils::POCKET("sfx_pocket", ".wav");
const SoundsUtils SoundsUtils::SHARDS_WIN("sfx_shards_win", ".mp3");
const SoundsUtils SoundsUtils::GOLD_AWARD("sfx_gold_award", ".mp3");
const SoundsUtils SoundsUtils::SOUND_ON("sfx_soundon", ".mp3");
const SoundsUtils SoundsUtils::SUCCESFUL_PURCHASE("sfx_successful_purchase", ".mp3");
const SoundsUtils SoundsUtils::WIN("sfx_win", ".mp3");
const SoundsUtils SoundsUtils::YOUR_TURN("sfx_your_turn", ".wav");
const SoundsUtils SoundsUtils::CHAT_RECIEVED("sfx_chat_notification", ".mp3");

const std::vector<SoundsUtils>& SoundsUtils::all() {
    // Built once, on the first call. A new constant has to be added here too, or code that walks
    // the list will not see it.
    static const std::vector<SoundsUtils> list{
        ACHIEVEMENT, BALL_COLLISION, BOX_DROP,  BOX_OPEN,   BOX_SHAKE,      BUTTON_CLICK,
        CHALLENGE,   CLOCK,          COLLISION_STRONG,      COLLISION_WEAK, CUSHION_COLLISION,
        FOUL,        LEVEL_UP,       LOSE,      OPPONENT_FOUND,             POCKET,
        SHARDS_WIN,  GOLD_AWARD,     SOUND_ON,  SUCCESFUL_PURCHASE,         WIN,
        YOUR_TURN,   CHAT_RECIEVED};
    return list;
}
