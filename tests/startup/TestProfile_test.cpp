/*
 * Applies test profiles to folders under the test output directory and checks what changes for the
 * whole process: the storage folder, the machine id and where opened links are written. These
 * settings outlive a single test object, so the fixture takes note of the storage folder first and
 * puts the settings back in `TearDown()`, which also deletes the folders.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestProfile.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/DeviceIdentity.h"
#include "platform/runtime/Links.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct TestProfileTest : ::testing::Test {
    std::filesystem::path root =
        std::filesystem::path(TEST_OUTPUT_DIR) / ("test-profile-" + std::to_string(::getpid()));
    // Read while the fixture is constructed; once a test body has applied a profile, the earlier
    // folder could no longer be asked for.
    std::filesystem::path previous = platform::AppFolders::storageDir();
    void TearDown() override {
        platform::setLinkRecorder(nullptr);
        platform::DeviceIdentity::reset();
        platform::AppFolders::setStorageDir(previous);
        std::filesystem::remove_all(root);
    }
};

TEST_F(TestProfileTest, EachProfileHasItsOwnFolderAndMachineIdAndRecordsLinks) {
    std::string error;
    ASSERT_TRUE(TestProfile::apply(root / "a", error)) << error;
    EXPECT_EQ(platform::AppFolders::storageDir(), root / "a");
    const auto idA = platform::DeviceIdentity::machineId();
    ASSERT_TRUE(idA.has_value());
    EXPECT_EQ(idA->size(), 32u);

    EXPECT_TRUE(platform::openLink("https://example.org/store"));
    // The refused link must leave no line behind, which the comparison of the whole file below
    // would show.
    EXPECT_FALSE(platform::openLink("-not-a-link"));
    EXPECT_EQ(slurp(root / "a" / TestProfile::LINKS_FILE), "https://example.org/store\n");

    ASSERT_TRUE(TestProfile::apply(root / "b", error)) << error;
    const auto idB = platform::DeviceIdentity::machineId();
    ASSERT_TRUE(idB.has_value());
    EXPECT_NE(*idA, *idB);

    // The same folder again (a restart) keeps its machine id.
    ASSERT_TRUE(TestProfile::apply(root / "a", error)) << error;
    EXPECT_EQ(platform::DeviceIdentity::machineId(), idA);
}

TEST_F(TestProfileTest, AFolderThatCannotBeMadeIsRefused) {
    std::filesystem::create_directories(root);
    // A plain file where a parent folder is needed makes `sub` impossible to create, whatever
    // rights the user has.
    std::ofstream(root / "file") << "x";
    std::string error;
    EXPECT_FALSE(TestProfile::apply(root / "file" / "sub", error));
    EXPECT_NE(error.find("test profile"), std::string::npos);
}

} // namespace
