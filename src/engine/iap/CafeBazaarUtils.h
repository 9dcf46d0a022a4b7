#pragma once
#include <functional>
#include <string>

// The two links into the store that leave the game: the store app's download
// page (in the browser) and the game's own page in the store app. Both quit
// the application right after opening the link.
class CafeBazaarUtils {
public:
    // Build settings.
    static constexpr const char* STORE_DOWNLOAD_PAGE = "https://cafebazaar.ir/install";
    static constexpr const char* GAME_PACKAGE_ID = "com.pocketline.pool";
    static constexpr const char* STORE_DETAILS_PREFIX = "market://details?id=";

    static void downloadCafeBazaar();
    static void downloadZelmoGame();

    // How links are opened (the platform's opener by default; tests replace it).
    static void setLinkOpener(std::function<bool(const std::string&)> opener);
};
