/*
 * Checks where DeviceID::getDeviceID() takes its identifier from: the machine id if it is usable,
 * else a random identifier kept in the storage directory, else none. The fixture points the
 * machine id at a file of its own, so a test steers the choice by what it writes there, by
 * changing the kept file or by moving the storage directory. Both locations are global settings,
 * which is why they are set and put back around the checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Log.h"
#include "global/DeviceID.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/DeviceIdentity.h"

namespace fs = std::filesystem;

namespace {

class DeviceIDTest : public testing::Test {
protected:
    void SetUp() override {
        // TearDown leaves this file in place, so an identifier kept by one test would still be
        // there in the next and break the check that a machine id stores nothing.
        fs::remove(platform::AppFolders::storageDir() / DeviceID::FILE_NAME);
        platform::DeviceIdentity::setMachineIdPath(machineFile);
    }
    void TearDown() override {
        platform::DeviceIdentity::reset();
        fs::remove(machineFile);
    }
    void writeMachineId(const std::string& text) { std::ofstream(machineFile) << text; }
    // Set when the fixture is constructed, so the path stays the same even while a test moves the
    // storage directory.
    const fs::path machineFile = platform::AppFolders::storageDir() / "machine-id-for-test";
};

bool isHex32(const std::string& s) { return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos; }

} // namespace

TEST_F(DeviceIDTest, DerivedFromTheMachineIdWithoutRevealingIt) {
    const std::string raw = "0123456789abcdef0123456789abcdef";
    writeMachineId(raw + "\n");
    // The newline written after the id must not count: the result has to equal derive(raw), which
    // is given the digits alone.
    auto id = DeviceID::getDeviceID();
    ASSERT_TRUE(id.has_value());
    EXPECT_TRUE(isHex32(*id));
    EXPECT_NE(*id, raw);
    EXPECT_EQ(DeviceID::getDeviceID(), id);
    EXPECT_EQ(*id, DeviceID::derive(raw));
    EXPECT_NE(DeviceID::derive("fedcba9876543210fedcba9876543210"), *id);
    // Upper-case digits are the same identity.
    writeMachineId("0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(DeviceID::getDeviceID(), id);
    EXPECT_FALSE(fs::exists(platform::AppFolders::storageDir() / DeviceID::FILE_NAME));
}

TEST_F(DeviceIDTest, WithoutAMachineIdARandomIdIsKept) {
    for (const char* content : {"", "uninitialized", "00000000000000000000000000000000"}) {
        // Without this, the second and third contents would only read back the identifier stored
        // in the pass before.
        fs::remove(platform::AppFolders::storageDir() / DeviceID::FILE_NAME);
        writeMachineId(content);
        auto first = DeviceID::getDeviceID();
        ASSERT_TRUE(first.has_value()) << content;
        EXPECT_TRUE(isHex32(*first));
        EXPECT_EQ(DeviceID::getDeviceID(), first) << content;
    }
    fs::remove(machineFile);
    auto kept = DeviceID::getDeviceID();
    EXPECT_EQ(DeviceID::getDeviceID(), kept);
    // A damaged file is replaced by a new identifier.
    std::ofstream(platform::AppFolders::storageDir() / DeviceID::FILE_NAME) << "{\"id\":\"short\"}";
    auto fresh = DeviceID::getDeviceID();
    ASSERT_TRUE(fresh.has_value());
    EXPECT_TRUE(isHex32(*fresh));
    EXPECT_NE(fresh, kept);
    EXPECT_EQ(DeviceID::getDeviceID(), fresh);
}

TEST_F(DeviceIDTest, WithNeitherAMachineIdNorStorageTheAnswerIsNoneAndLogged) {
    const fs::path home = platform::AppFolders::storageDir();
    std::ofstream(home / "plain-file") << "x";
    // No directory can be created beneath a regular file, so storing fails here whatever rights
    // the user has. This test writes no machine id either.
    platform::AppFolders::setStorageDir(home / "plain-file" / "storage");
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& line) { lines.push_back(line); });
    const auto id = DeviceID::getDeviceID();
    // The sink refers to the local vector, and ASSERT_FALSE leaves the test on failure, so both
    // globals are put back before the first check.
    Log::setSink(nullptr);
    platform::AppFolders::setStorageDir(home);
    fs::remove(home / "plain-file");
    EXPECT_FALSE(id.has_value());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("[ERROR] GET DEVICE ID: "), std::string::npos) << lines.back();
}
