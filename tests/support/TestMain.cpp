// Every test binary starts with a private storage folder of its own, so no
// test touches the player's files or another test's.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/runtime/AppFolders.h"
#include "support/TestDirs.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const auto& dir = testdirs::processDir();
    platform::AppFolders::setStorageDir(dir);
    // A client the test starts keeps its files here too.
    ::setenv("POCKETLINE_DATA_DIR", dir.c_str(), 1);
    return RUN_ALL_TESTS();  // the folder goes at exit
}
