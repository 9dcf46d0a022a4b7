// Every test binary starts with a private storage folder of its own, so no
// test touches the player's files.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/runtime/AppFolders.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    auto dir = std::filesystem::temp_directory_path() /
               ("pocketline-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    platform::AppFolders::setStorageDir(dir);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
