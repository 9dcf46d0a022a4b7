/*
 * Hands a store link to the replaceable opener, or to the platform's, then quits the application
 * even when the link failed to open.
 */
#include "engine/iap/CafeBazaarUtils.h"

#include "App.h"
#include "Log.h"
#include "platform/runtime/Links.h"

namespace {
// Empty until setLinkOpener fills it; setting an empty function again brings the platform's opener
// back.
std::function<bool(const std::string&)>& opener() {
    static std::function<bool(const std::string&)> f;
    return f;
}

void openAndQuit(const std::string& url) {
    const bool opened = opener() ? opener()(url) : platform::openLink(url);
    if (!opened) Log::e("CafeBazaarUtils: the store link could not be opened");
    App::_I_().quit();
}
} // namespace

void CafeBazaarUtils::setLinkOpener(std::function<bool(const std::string&)> f) { opener() = std::move(f); }

void CafeBazaarUtils::downloadCafeBazaar() { openAndQuit(STORE_DOWNLOAD_PAGE); }

void CafeBazaarUtils::downloadZelmoGame() { openAndQuit(std::string(STORE_DETAILS_PREFIX) + GAME_PACKAGE_ID); }
