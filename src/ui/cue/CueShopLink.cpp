/*
 * Holds one process-wide callback, empty until set; opening runs a copy of it, so a callback that
 * replaces the stored one does not destroy itself mid-call.
 */
#include "ui/cue/CueShopLink.h"

#include "Log.h"

namespace {
CueShopLink::Opener& opener() {
    static CueShopLink::Opener o;
    return o;
}
} // namespace

void CueShopLink::setOpener(Opener o) { opener() = std::move(o); }
bool CueShopLink::hasOpener() { return static_cast<bool>(opener()); }

void CueShopLink::open() {
    if (!opener()) {
        Log::i("CueShopLink: the cue shop is not available; nothing opened");
        return;
    }
    auto o = opener();
    o();
}
