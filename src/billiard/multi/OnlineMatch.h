#pragma once

// Installs the online match's parts into the match controller's hooks: the
// room messenger, the room-driven rules, the break shot gate, the catch-up
// turn hand-over and the opponent's replaying controller.
struct OnlineMatch {
    static void install();
    static void uninstall();
};
