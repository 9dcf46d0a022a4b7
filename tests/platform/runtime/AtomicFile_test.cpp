/*
 * Exercises AtomicFile on real files: a save replaces the target in one step, so a reader sees
 * either the old content or the new one. Competing threads and then competing processes save to
 * one path, and the outcome must be one writer's whole content. Further tests cover the cleanup of
 * leftover temporaries, the permissions of private files and saves that fail. Most of them also
 * check that no temporary stays beside the target.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/runtime/AppFolders.h"
#include "platform/runtime/AtomicFile.h"

using platform::AtomicFile;
using platform::FileAccess;
namespace fs = std::filesystem;

namespace {

// The tests share one folder path, emptied before and after each, so leftovers of an aborted run
// cannot upset the counts of temporaries.
class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir = platform::AppFolders::storageDir() / "atomic";
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file that cannot be opened reads as an empty string.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> temporariesOf(const fs::path& p) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (AtomicFile::isTemporaryOf(p, e.path().filename().string())) out.push_back(e.path().filename().string());
        return out;
    }
    // Gives 0 when the file cannot be examined, which matches none of the modes expected below.
    static unsigned modeOf(const fs::path& p) {
        struct stat st{};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

    fs::path dir;
};

} // namespace

TEST_F(AtomicFileTest, TwoWritersOfOneFileNeverMixTheirContents) {
    const fs::path file = dir / "shared";
    // Large enough that one write call does not carry a whole content.
    const std::string a(256 * 1024, 'a'), b(384 * 1024, 'b');
    // The file must exist before the reader starts, or an early read would come back empty and
    // count as mixed.
    ASSERT_TRUE(AtomicFile::write(file, a));
    std::atomic<int> running{2};
    std::atomic<int> failedWrites{0};
    auto writer = [&](const std::string& content) {
        for (int i = 0; i < 40; ++i)
            if (!AtomicFile::write(file, content)) ++failedWrites;
        --running;
    };
    std::thread first(writer, a), second(writer, b);
    int reads = 0, mixed = 0;
    // Reads for as long as a writer runs, and at least once even if both finish first.
    while (running > 0 || reads == 0) {
        const std::string seen = read(file);
        ++reads;
        if (seen != a && seen != b) ++mixed;
    }
    first.join();
    second.join();
    EXPECT_EQ(failedWrites, 0);
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    // Either content is right, since the order of the two last saves is open.
    const std::string last = read(file);
    EXPECT_TRUE(last == a || last == b);
    EXPECT_TRUE(temporariesOf(file).empty());
}

TEST_F(AtomicFileTest, TwoProcessesSavingOneFileLeaveOneWholeContent) {
    const fs::path file = dir / "shared";
    const std::string a(256 * 1024, 'a'), b(384 * 1024, 'b');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it never returns into the test framework or runs
    // TearDown, which would delete the folder under the parent. Its exit status carries the
    // result.
    if (child == 0) {
        bool ok = true;
        // The write stands before the && so that one failure does not skip the remaining saves.
        for (int i = 0; i < 40; ++i) ok = AtomicFile::write(file, b) && ok;
        ::_exit(ok ? 0 : 1);
    }
    bool ok = true;
    for (int i = 0; i < 40; ++i) ok = AtomicFile::write(file, a) && ok;
    int status = 0;
    // Waits for the child first; until then its saves could still change the file or have a
    // temporary in place.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(ok);
    const std::string last = read(file);
    EXPECT_TRUE(last == a || last == b) << last.size() << " bytes";
    EXPECT_TRUE(temporariesOf(file).empty());
}

TEST_F(AtomicFileTest, DeletingAFileTakesTheTemporariesOfKilledSaves) {
    const fs::path file = dir / "token";
    ASSERT_TRUE(AtomicFile::write(file, "secret"));
    // What saves killed midway leave: the fixed name of earlier builds and unique names.
    const char* leftovers[] = {"token.tmp", "token.tmp.4242.00ff00ff00ff00ff0001", "token.tmp.7.x"};
    // Near misses that must survive: "token.tmpx" has no dot after the suffix, and "c.tmp" belongs
    // to "c".
    const char* others[] = {"tokens", "token.tmpx", "other.tmp.1", "c", "c.tmp"};
    for (const char* n : leftovers) std::ofstream(dir / n) << "half a sec";
    for (const char* n : others) std::ofstream(dir / n) << "kept";
    EXPECT_EQ(temporariesOf(file).size(), 3u);
    EXPECT_TRUE(AtomicFile::remove(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(temporariesOf(file).empty());
    for (const char* n : others) EXPECT_EQ(read(dir / n), "kept") << n;
    // With the file itself already gone the leftovers still go; the answer says the file was not there.
    std::ofstream(dir / "token.tmp.1.1") << "x";
    EXPECT_FALSE(AtomicFile::remove(file));
    EXPECT_TRUE(temporariesOf(file).empty());
}

TEST_F(AtomicFileTest, OwnerOnlyFilesAre0600WhateverTheUmaskAndTheOldFile) {
    const fs::path file = dir / "token";
    // The umask belongs to the whole process. Zero masks nothing, so an ordinary file shows its
    // full 0666.
    const mode_t old = ::umask(0);
    ASSERT_TRUE(AtomicFile::write(file, "open"));
    EXPECT_EQ(modeOf(file), 0666u);
    // The new file must not take over the 0666 of the one it replaces.
    ASSERT_TRUE(AtomicFile::write(file, "closed", FileAccess::OwnerOnly));
    EXPECT_EQ(modeOf(file), 0600u);
    ::umask(0277);
    // Under this umask, creating a file with 0600 alone would leave 0400, so the owner's write bit
    // has to be set regardless of the mask.
    ASSERT_TRUE(AtomicFile::write(file, "still closed", FileAccess::OwnerOnly));
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(read(file), "still closed");
    ::umask(old);
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    // The target is a folder: the rename fails after the content was written.
    const fs::path folder = dir / "a-folder";
    fs::create_directories(folder);
    EXPECT_FALSE(AtomicFile::write(folder, "x"));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(temporariesOf(folder).empty());
    // No folder to write into.
    EXPECT_FALSE(AtomicFile::write(dir / "missing" / "file", "x"));
    // A save does not create the parent folder it lacks.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}
