/*
 * Link openings and quit requests are recorded in one shared list, so a single comparison at the
 * end checks both that they happen and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App.h"
#include "engine/iap/CafeBazaarUtils.h"

namespace {

TEST(CafeBazaarUtils, EachLinkOpensAndThenQuits) {
    std::vector<std::string> steps;
    CafeBazaarUtils::setLinkOpener([&](const std::string& url) {
        steps.push_back("open " + url);
        return true;
    });
    App::_I_().setQuitFunction([&] { steps.push_back("quit"); });
    CafeBazaarUtils::downloadCafeBazaar();
    CafeBazaarUtils::downloadZelmoGame();
    // A link that cannot be opened still quits: the player asked to leave.
    CafeBazaarUtils::setLinkOpener([&](const std::string&) { return false; });
    // This opener records nothing, so the call adds just the fifth entry, a "quit" with no "open"
    // before it.
    CafeBazaarUtils::downloadZelmoGame();
    // The opener is set through a static call and captures locals by reference, so it is cleared
    // before they go out of scope.
    CafeBazaarUtils::setLinkOpener(nullptr);
    App::destroyInstance();
    EXPECT_EQ(steps, (std::vector<std::string>{"open " + std::string(CafeBazaarUtils::STORE_DOWNLOAD_PAGE), "quit",
                                               "open market://details?id=" + std::string(CafeBazaarUtils::GAME_PACKAGE_ID),
                                               "quit", "quit"}));
}

} // namespace
