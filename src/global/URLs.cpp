/*
 * Keeps one row of service settings for each build type and serves the row of the compiled type
 * through small getters, which return copies.
 */
#include "global/URLs.h"

#include <array>

namespace {

// The row order must match the BUILDTYPE constants: 0 local test, 1 staging, 2 production. Staging
// pairs the live back end with the test game.
const std::array<BuildType, 3>& table() {
    static const std::array<BuildType, 3> rows{{
        {URLs::LOCAL_API_BASE, URLs::TEST_GAME_ID, std::string(URLs::LOCAL_PLAYERIO), URLs::TEST_PUSH_APP_ID},
        {URLs::LIVE_API_BASE, URLs::TEST_GAME_ID, std::nullopt, URLs::TEST_PUSH_APP_ID},
        {URLs::LIVE_API_BASE, URLs::LIVE_GAME_ID, std::nullopt, URLs::LIVE_PUSH_APP_ID},
    }};
    return rows;
}

} // namespace

const BuildType& URLs::buildType(int type) {
    // Types such as -1 or 3 read row 0 instead of indexing outside the array.
    if (type < 0 || type >= static_cast<int>(table().size())) type = BUILDTYPE_LOCALHOST_TEST;
    return table()[static_cast<std::size_t>(type)];
}

std::string URLs::URL_API_BASE() { return buildType(BUILDTYPE).apiBaseUrl; }
std::string URLs::PIO_GAME_ID() { return buildType(BUILDTYPE).pioGameId; }
// Only the local test row has an address; the other rows give none.
std::optional<std::string> URLs::URL_PLAYERIO() { return buildType(BUILDTYPE).pioDevUrl; }
std::string URLs::PUSH_APP_ID() { return buildType(BUILDTYPE).pushAppId; }
