/*
 * Saves, loads and deletes the token in the real storage folder, and looks at the file on disk for
 * its permission bits and for leftovers. Both tests use the same path, so each sets the starting
 * state itself: the first deletes the token, the second writes an older file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "engine/TokenMaster.h"
#include "platform/runtime/AppFolders.h"

TEST(TokenMaster, RoundTripOwnerOnlyAndMissingOrBadFilesReadAsNone) {
    const auto file = platform::AppFolders::storageDir() / TokenMaster::FILE_NAME;
    TokenMaster::deleteToken();
    EXPECT_FALSE(TokenMaster::loadToken());
    TokenMaster::saveToken("abc123");
    EXPECT_EQ(TokenMaster::loadToken(), "abc123");
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // In turn: JSON cut short, an array instead of an object, a token that is a number, and an
    // object without a token.
    for (const char* garbage : {"{\"token\":", "[1,2]", "{\"token\":5}", "{}"}) {
        std::ofstream(file) << garbage;
        EXPECT_FALSE(TokenMaster::loadToken()) << garbage;
    }
    TokenMaster::deleteToken();
    EXPECT_FALSE(std::filesystem::exists(file));
    TokenMaster::deleteToken();  // twice is harmless
}

TEST(TokenMaster, TheTokenIsOwnerOnlyOverAnOlderFileAndSignOutLeavesNoCopyBehind) {
    const auto dir = platform::AppFolders::storageDir();
    const auto file = dir / TokenMaster::FILE_NAME;
    std::ofstream(file) << "{\"token\":\"old\"}";
    // Starting at 0644 shows that saving does not keep the mode of the file it replaces.
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    TokenMaster::saveToken("fresh");
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(TokenMaster::loadToken(), "fresh");
    // Copies of the token that saves killed midway left beside it.
    for (const char* leftover : {"token.tmp", "token.tmp.31337.0123456789abcdef0001"})
        std::ofstream(dir / leftover) << "{\"token\":\"fresh\"}";
    TokenMaster::deleteToken();
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().rfind("token", 0), std::string::npos) << e.path();
}
