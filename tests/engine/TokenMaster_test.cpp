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
    for (const char* garbage : {"{\"token\":", "[1,2]", "{\"token\":5}", "{}"}) {
        std::ofstream(file) << garbage;
        EXPECT_FALSE(TokenMaster::loadToken()) << garbage;
    }
    TokenMaster::deleteToken();
    EXPECT_FALSE(std::filesystem::exists(file));
    TokenMaster::deleteToken();  // twice is harmless
}
