#pragma once
#include <string>
#include <vector>

// One packaged sound: the name the native player knows it by and its file,
// "sfx/" + name + format, relative to the packaged folder.
class SoundsUtils {
public:
    SoundsUtils(std::string name, std::string format);

    const std::string name;
    const std::string format;
    const std::string path;

    static const SoundsUtils ACHIEVEMENT;
    static const SoundsUtils BALL_COLLISION;
    static const SoundsUtils BOX_DROP;
    static const SoundsUtils BOX_OPEN;
    static const SoundsUtils BOX_SHAKE;
    static const SoundsUtils BUTTON_CLICK;
    static const SoundsUtils CHALLENGE;
    static const SoundsUtils CLOCK;
    static const SoundsUtils COLLISION_STRONG;
    static const SoundsUtils COLLISION_WEAK;
    static const SoundsUtils CUSHION_COLLISION;
    static const SoundsUtils FOUL;
    static const SoundsUtils LEVEL_UP;
    static const SoundsUtils LOSE;
    static const SoundsUtils OPPONENT_FOUND;
    static const SoundsUtils POCKET;
    static const SoundsUtils SHARDS_WIN;
    static const SoundsUtils GOLD_AWARD;
    static const SoundsUtils SOUND_ON;
    static const SoundsUtils SUCCESFUL_PURCHASE;
    static const SoundsUtils WIN;
    static const SoundsUtils YOUR_TURN;
    static const SoundsUtils CHAT_RECIEVED;

    // The 23 sounds in the order start-up loads them.
    static const std::vector<SoundsUtils>& all();
};
