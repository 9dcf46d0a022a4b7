/*
 * Runs LocalStorage against real files in the application's storage folder, checking both what
 * load returns and the bytes left on disk. The fixture clears the names its tests use, and its raw
 * helpers go around the store, so a test can plant damaged content or see that a call left a file
 * alone. FakeStorage is checked as the fallback that create() returns when the folder can't be
 * used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "data/local/FakeStorage.h"
#include "data/local/LocalStorage.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/AtomicFile.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class LocalStorageTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "token"}) fs::remove(platform::AppFolders::storageDir() / name);
    }
    static void writeRaw(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a test calls load.
        std::ofstream(platform::AppFolders::storageDir() / name, std::ios::binary) << bytes;
    }
    static std::string readRaw(const std::string& name) {
        std::ifstream in(platform::AppFolders::storageDir() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    LocalStorage storage;
};

} // namespace

TEST_F(LocalStorageTest, ValuesComeBackWithTheirTypes) {
    const json value = json::parse(R"({"i":3,"r":2.5,"whole":4.0,"t":"x","b":true,"l":[1,"y"],"o":{"n":null}})");
    storage.save(value, "a");
    auto back = storage.load("a");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, value);
    // Equality alone would not notice a lost kind, since the library compares 4.0 and 4 as equal.
    EXPECT_TRUE((*back)["whole"].is_number_float());
    EXPECT_TRUE((*back)["i"].is_number_integer());
    storage.save(json("replaced"), "a");
    EXPECT_EQ(storage.load("a"), json("replaced"));
    // No temporary file stays behind.
    for (const auto& e : fs::directory_iterator(platform::AppFolders::storageDir()))
        EXPECT_FALSE(platform::AtomicFile::isTemporaryOf("a", e.path().filename().string())) << e.path();
}

TEST_F(LocalStorageTest, AnUnreadableFileReadsAsMissingAndIsKeptUntilTheNextSave) {
    for (const std::string& garbage : {std::string(R"({"language":2,"sound)"), std::string("\x01\xff garbage"), std::string()}) {
        writeRaw("a", garbage);
        EXPECT_FALSE(storage.load("a").has_value());
        // Loading must not delete or rewrite the file; the damaged bytes stay until save replaces
        // them.
        EXPECT_EQ(readRaw("a"), garbage);
        storage.save(json{{"k", 1}}, "a");
        EXPECT_EQ(storage.load("a"), (json{{"k", 1}}));
    }
}

TEST_F(LocalStorageTest, DeleteAnswersWhetherAFileWentAway) {
    EXPECT_FALSE(storage.del("b"));
    storage.save(json(1), "b");
    EXPECT_TRUE(storage.del("b"));
    EXPECT_FALSE(storage.load("b").has_value());
    EXPECT_FALSE(storage.del("b"));
}

TEST_F(LocalStorageTest, NamesThatLeaveTheFolderAreRefused) {
    for (const char* name : {"", ".", "..", "../escape", "sub/dir"}) {
        // save returns nothing, so a refusal has to be seen through load, del and the folder
        // itself.
        storage.save(json(1), name);
        EXPECT_FALSE(storage.load(name).has_value()) << name;
        EXPECT_FALSE(storage.del(name)) << name;
    }
    // Had "../escape" been joined to the folder unchecked, the file would have landed in its
    // parent.
    EXPECT_FALSE(fs::exists(platform::AppFolders::storageDir().parent_path() / "escape"));
}

TEST_F(LocalStorageTest, OwnerOnlyFilesAreMode0600) {
    storage.save(json{{"token", "t"}}, "token", IStorage::Access::OwnerOnly);
    struct stat st{};
    ASSERT_EQ(::stat((platform::AppFolders::storageDir() / "token").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(storage.load("token"), (json{{"token", "t"}}));
}

TEST(FakeStorage, KeepsNothing) {
    FakeStorage fake;
    fake.save(json(1), "a");
    EXPECT_FALSE(fake.load("a").has_value());
    EXPECT_FALSE(fake.del("a"));
}

TEST(LocalStorageFallback, AnUnusableFolderRunsOnDefaultsAndKeepsNothing) {
    const fs::path home = platform::AppFolders::storageDir();
    std::ofstream(home / "plain-file") << "x";
    // A folder below a plain file can never be created.
    platform::AppFolders::setStorageDir(home / "plain-file" / "storage");
    auto store = LocalStorage::create();
    EXPECT_NE(std::dynamic_pointer_cast<FakeStorage>(store), nullptr);
    // A store made directly fails quietly as well.
    LocalStorage direct;
    direct.save(json(1), "a");
    EXPECT_FALSE(direct.load("a").has_value());
    EXPECT_FALSE(direct.del("a"));
    // The folder setting is shared by the whole process, so it must be put back for the tests that
    // follow.
    platform::AppFolders::setStorageDir(home);
    fs::remove(home / "plain-file");
}

TEST_F(LocalStorageTest, DeeplyNestedValuesAreNeitherReadNorWritten) {
    // Both depths are refused by load, and save must leave the planted text intact rather than
    // truncate it.
    for (int depth : {10'000, 80'000}) {
        const std::string text = std::string(depth, '[') + std::string(depth, ']');
        writeRaw("a", text);
        EXPECT_FALSE(storage.load("a").has_value()) << depth;
        // The library reads it without recursion; writing it would recurse once per level.
        storage.save(json::parse(text), "a");
        EXPECT_EQ(readRaw("a"), text) << depth;
    }
}
