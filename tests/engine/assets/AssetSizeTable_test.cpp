// Every file that start-up loads as part of a folder is in the size table,
// at the size of the file this build packaged: the list below is the set of
// files the game's folders are to hold, written out once by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetsProtection.h"

namespace fs = std::filesystem;

namespace {

// The path is relative to the packaged folder and has no slash at the end, because the test puts
// one between path and file name.
struct Folder {
    std::string path;
    std::vector<std::string> files;
};

// Both ends are included and numbers are not padded: series("friendSlot-", 2, 6, ".png") gives
// five names, friendSlot-2.png to friendSlot-6.png. If from is greater than to, the result is
// empty.
std::vector<std::string> series(const std::string& prefix, int from, int to, const std::string& suffix) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}

// Takes a by value and appends to that copy, so the caller's list stays as it was. This matters
// for words, which is used for two folders. Duplicates are kept.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Adds the extension to each name, so the names given here must not carry one; JPEG and JSON files
// are written out in full or made by series.
std::vector<std::string> pngs(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(std::string(n) + ".png");
    return out;
}

// Builds the expected list without looking at the disk or the size table, so that it can disagree
// with both. A file added or removed here also changes the totals at the end of the test, which
// have to be adjusted along with it.
std::vector<Folder> listedFolders() {
    // These 41 pictures exist once per language. The Farsi folder adds three buttons of its own
    // and so holds 44.
    const auto words = pngs({"1on1-btn", "1on1plus-btn", "accept-btn", "add-friend-btn", "avatarShopBtn", "buy-btn",
                             "cancel-request-btn", "challenge-btn", "change-btn", "chatShopBtn", "cueShopBtn",
                             "cueTutorial", "cues-btn", "energyShopBtn", "free-nrg-btn", "friendsClubShopBtn",
                             "goldShopBtn", "leaderboard-btn", "login-btn", "loser", "owned-btn", "play-friends-btn",
                             "play-guest", "rare", "recharge-btn", "register-btn", "save-btn", "send-btn", "shop-btn",
                             "signout-btn", "skip-btn", "top_selling", "tournament-participant-indicator",
                             "tournament-title-1", "tournament-title-2", "tournament-title-3", "unfriend-btn",
                             "update-btn", "use-btn", "view-btn", "winner"});
    // Each folder lists only the files directly in it; subfolders such as those of the emojis have
    // their own entries. The cue numbers have a gap: 1 to 20 and 1001 to 1015, 35 files in all.
    std::vector<Folder> f{
        {"assets/aim", pngs({"aimmarker-ball", "aimmarker-line", "wrong"})},
        {"assets/assets-lang-select", pngs({"englishBtn", "farsiBtn"})},
        {"assets/avatars", join(series("avatar-", 1, 25, ".png"), pngs({"avatar-blurred"}))},
        // The atlas description is packaged as JSON, the build's one atlas format.
        {"assets/ball-diffuse", {"ball-diffuse.png", "ball-diffuse.json"}},
        {"assets/ball-extra", pngs({"ball-drag-arrow", "ball-drag-circle", "ball-shadow-fall", "ball-stroke"})},
        {"assets/boxes", pngs({"box", "box_top", "box_glow", "box-shadow"})},
        {"assets/cues", join(series("cue-", 1, 20, ".png"), series("cue-", 1001, 1015, ".png"))},
        {"assets/currency", join(join(pngs({"currency-icon-energy", "currency-icon-gold"}), series("energyPack-", 1, 6, ".png")),
                                 series("goldPack-", 1, 6, ".png"))},
        {"assets/emojis", pngs({"emoji-bg"})},
        {"assets/emojis/king-death", series("emoji-1-", 1, 6, ".jpg")},
        {"assets/emojis/clown-cry", series("emoji-2-", 1, 8, ".jpg")},
        {"assets/emojis/princes-angry", series("emoji-3-", 1, 5, ".jpg")},
        {"assets/emojis/king-smile", series("emoji-4-", 1, 4, ".jpg")},
        {"assets/emojis/clown-smile", series("emoji-5-", 1, 5, ".jpg")},
        {"assets/emojis/princes-love", series("emoji-6-", 1, 7, ".jpg")},
        {"assets/emojis/clown-tease", series("emoji-7-", 1, 4, ".jpg")},
        {"assets/friendSlots", series("friendSlot-", 2, 6, ".png")},
        {"assets/honors", series("honor-", 1, 53, ".png")},
        {"assets/hud", join(series("ballicon-", 1, 15, ".png"),
                            pngs({"ball_holder", "chat-btn", "message-notif", "ingame-menu-btn", "powerbar_bg",
                                  "precise-roller-bg", "precise-roller-item", "precise-roller-shadow", "timer_bar",
                                  "timer_bg"}))},
        {"assets/icons", series("leaderboard-vs-", 1, 3, ".png")},
        {"assets/pocket-extra", pngs({"middle-pocket-target", "side-pocket-target"})},
        {"assets/pprofile", pngs({"achievement_tooltip", "honor-badge", "battery", "cup", "edit-icon", "energy",
                                  "exclamation-mark", "star", "xpbar-bar", "xpbar-bg"})},
        {"assets/shop", pngs({"back-btn", "chat-row-bg", "clock-small", "cue-status-frame", "energy-small",
                              "gold-small", "question", "transperant"})},
        {"assets/signup", pngs({"email-icon", "inputfield-frame", "password-icon", "phone-icon", "play-guest-frame",
                                "username-icon"})},
        {"assets/spin", pngs({"spin-bg", "spin-bg-small", "spin-dot", "spin-dot-small"})},
        {"assets/table", pngs({"table_green", "table_purple", "table_red"})},
        {"assets/tournaments",
         join(join(series("tournament-bg-", 1, 3, ".png"), series("tournament-icon-", 1, 3, ".png")),
              pngs({"tournament-my-bg", "findme-btn", "forfeit", "golden-medal", "silver-medal", "league-bg",
                    "star-add", "title-bar-band", "title-bar-railing", "vs-tournament", "winner-badge",
                    "winner-leaf"}))},
        {"assets/ui", pngs({"bad-network", "chat-holder", "close-btn", "cup-small", "cups_bg", "currency-bg",
                            "discount-panel-bg", "endgame-glow", "game_logo", "glow", "golden-leafs", "hourglass",
                            "leaderboard-myrow-bg", "news-btn", "price_ban", "radio-selected", "radio-unselected",
                            "search-btn", "settings-btn", "shards-bg", "shards-glow", "sound-toggle-frame",
                            "telegram-btn", "toggle-offTrack", "toggle-onTrack", "toggle-thumb", "tutorial-arrow",
                            "vs", "white-dot"})},
        {"assets-en", words},
        {"assets-farsi", join(words, pngs({"ok-btn", "cancel-btn", "decline-btn"}))},
    };
    // Four brands with three folders of two files each, 24 files: 4 JPEG backgrounds and 20 PNG
    // pictures.
    for (int b = 1; b <= 4; ++b) {
        const std::string brand = "assets-tournaments/brand-" + std::to_string(b);
        f.push_back({brand + "/assets", {"brand-bg.jpg", "table_tournament.png"}});
        f.push_back({brand + "/assets-en", pngs({"brand-logo", "tournament-btn"})});
        f.push_back({brand + "/assets-farsi", pngs({"brand-logo", "tournament-btn"})});
    }
    return f;
}

// Goes from the list to the disk and the table. A table entry that the list does not name passes
// here, so this test alone does not show that the table holds nothing else.
TEST(AssetSizeTable, EveryListedFileIsPackagedAndTabledAtItsSize) {
    const auto& table = AssetsProtection::assets();
    std::size_t listed = 0, png = 0, jpg = 0;
    for (const auto& folder : listedFolders())
        for (const auto& name : folder.files) {
            ++listed;
            // A bool adds 1 or 0. The comparison respects case, and the atlas description matches
            // neither ending, so it counts in listed alone.
            png += name.ends_with(".png");
            jpg += name.ends_with(".jpg");
            const std::string rel = folder.path + "/" + name;
            const fs::path file = fs::path(POCKETLINE_PACKAGED_DIR) / rel;
            // Has to stop the test, because file_size below throws for a file that does not exist.
            ASSERT_TRUE(fs::exists(file)) << rel << " is not packaged";
            // Table keys are the relative path with "app:/" in front: "app:/assets/aim/wrong.png"
            // for the file wrong in assets/aim.
            const auto it = table.find("app:/" + rel);
            // Stops before the iterator is dereferenced, which must not happen at end().
            ASSERT_NE(it, table.end()) << rel << " has no size-table entry";
            EXPECT_EQ(it->second, fs::file_size(file)) << rel;
        }
    // The list itself: 405 files, 361 PNG and 43 JPEG pictures and one atlas description.
    EXPECT_EQ(listed, 405u);
    // The totals guard the list itself, since a name dropped by accident would otherwise just go
    // unchecked. 361 + 43 + 1 = 405, the last being the atlas description.
    EXPECT_EQ(png, 361u);
    // 39 emoji frames (6 + 8 + 5 + 4 + 5 + 7 + 4) and the 4 brand backgrounds.
    EXPECT_EQ(jpg, 43u);
}

} // namespace
