#pragma once
#include <string>
#include <vector>

struct Strings;

// The in-game menu's items and the texts of their rows.
class InGameMenu {
public:
    static constexpr int TAP_TO_AIM = 0;
    static constexpr int MUTE_CHAT = 1;
    static constexpr int ROTATE_POWERBAR = 2;
    static constexpr int CHANGE_QUALITY = 3;
    static constexpr int LEAVE_GAME = 4;

    struct Row {
        std::string string;
    };
    // The five rows, in item order, in the current language.
    static std::vector<Row> content(bool tapToAimState, bool isChatMuted, int quality);
    static std::vector<Row> content(bool tapToAimState, bool isChatMuted, int quality, const Strings& s);
};
