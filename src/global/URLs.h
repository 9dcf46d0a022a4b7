#pragma once
#include <optional>
#include <string>

#include "global/BuildType.h"

// The build settings: the client's own versions and the build type that
// selects the back end and the multiplayer service.
//
// The build type is chosen when compiling: POCKETLINE_BUILDTYPE (0 local test,
// 1 staging, 2 production). Without it the build talks to the local stand-in
// services on the loopback address, which is what every build made here is for.
class URLs {
public:
    static constexpr double APP_VERSION = 3.211;
    static constexpr double APP_PLATFORM_VERSION = 1.02;

    static constexpr int BUILDTYPE_LOCALHOST_TEST = 0;
    static constexpr int BUILDTYPE_STAGING = 1;
    static constexpr int BUILDTYPE_PRODUCTION = 2;
#ifdef POCKETLINE_BUILDTYPE
    static constexpr int BUILDTYPE = POCKETLINE_BUILDTYPE;
#else
    static constexpr int BUILDTYPE = BUILDTYPE_LOCALHOST_TEST;
#endif
    static_assert(BUILDTYPE >= 0 && BUILDTYPE <= 2, "unknown build type");

    // The local stand-ins: the back end and the multiplayer development server,
    // which the stand-in process serves on the back end's own port.
    static constexpr const char* LOCAL_API_BASE = "http://127.0.0.1:8180/";
    static constexpr const char* LOCAL_PLAYERIO = "127.0.0.1:8180";
    // The live back end's address.
    static constexpr const char* LIVE_API_BASE = "https://api.pocketline.example/";
    static constexpr const char* TEST_GAME_ID = "zelmo-dev-m3qzt7yhbe0wfr4kxigc2v";
    static constexpr const char* LIVE_GAME_ID = "zelmo-c8rfeyw1lgsdoa6jutm3pk";
    // The push service's application identifiers of the test and live games.
    static constexpr const char* TEST_PUSH_APP_ID = "0f3c2a9e-6b1d-4e57-a8c4-93d2e7b5f016";
    static constexpr const char* LIVE_PUSH_APP_ID = "b84e17d2-3a6f-4c09-9e51-7d2fa0c86b3e";

    // The key the back end expects passwords to be scrambled with.
    static constexpr const char* PASSWORD_KEY = "q3mw8rtk5hjv2pxe";
    // The scrambler's key when a caller names none.
    static constexpr const char* PASSWORD_DEFAULT_KEY = "%pos&";

    // The row of a build type (out-of-range types read as the local test row).
    static const BuildType& buildType(int type);

    static std::string URL_API_BASE();
    static std::string PIO_GAME_ID();
    static std::optional<std::string> URL_PLAYERIO();
    static std::string PUSH_APP_ID();
};
