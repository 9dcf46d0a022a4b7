#pragma once
#include <functional>

// How the cue cards reach the cue shop screen. The shop installs its opener;
// until then a request to open it is only logged.
class CueShopLink {
public:
    using Opener = std::function<void()>;
    static void setOpener(Opener opener);
    static bool hasOpener();
    static void open();
};
