/*
 * Checks the saved rejoin record from both sides of its file in the storage folder. The first test
 * saves through the manager and looks at the raw text, while the second writes raw text and reads
 * it back through the manager. Both supply their own clock and share one real file, so each clears
 * it when done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/local/LocalStorage.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "platform/runtime/AppFolders.h"

namespace {

// A missing file and an empty one both come back as an empty string, so the check after clear()
// asks the file system instead.
std::string fileText() {
    std::ifstream in(platform::AppFolders::storageDir() / AutoRejoinFileManager::FILE_NAME);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // getSaved() reads it.
    std::ofstream(platform::AppFolders::storageDir() / AutoRejoinFileManager::FILE_NAME) << text;
}

} // namespace

TEST(AutoRejoinFileManager, FileHoldsOneTextAndTheRecordLastsTwentyMinutesToTheMillisecond) {
    std::int64_t now = 1'700'000'000'123;
    // The clock captures `now` by reference, so changing the variable ages the record without
    // waiting.
    AutoRejoinFileManager m(LocalStorage::create(), [&] { return now; });
    m.clear();
    EXPECT_FALSE(m.getSaved());
    m.save("Friendly_12_34", 2);
    EXPECT_EQ(fileText(), "\"Friendly_12_34@@1700000000123@@2\"");
    auto saved = m.getSaved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->roomname, "Friendly_12_34");
    EXPECT_EQ(saved->timestamp, 1700000000123.0);
    EXPECT_EQ(saved->matchtype, 2);

    now += AutoRejoinFileManager::MAX_AGE_MS;
    EXPECT_TRUE(m.getSaved());  // exactly 20 minutes old still counts
    now += 1;
    EXPECT_FALSE(m.getSaved());
    EXPECT_FALSE(fileText().empty());  // reading never deletes
    m.clear();
    EXPECT_FALSE(std::filesystem::exists(platform::AppFolders::storageDir() / AutoRejoinFileManager::FILE_NAME));
}

TEST(AutoRejoinFileManager, OddFilesReadAsTheirPiecesOrAsNone) {
    // Equals the stamp used in the rows, so a row carrying it has age 0 and can't fail for being
    // old.
    const std::int64_t now = 1'700'000'000'000;
    AutoRejoinFileManager m(LocalStorage::create(), [&] { return now; });
    struct Case {
        const char* file;
        bool found;
        // Compared only when `found` is true; the 0 in the other rows is filler.
        int matchType;
    };
    for (const Case& c : {Case{"\"Quick_a@@1700000000000@@4\"", true, 4},
                          Case{"\"Quick_a@@1700000000000\"", true, 1},      // no third piece: type 1
                          Case{"\"Quick_a@@1700000000000@@x\"", true, 1},   // unreadable type: 1
                          Case{"\"Quick_a@@1700000000000@@4@@extra\"", true, 4},
                          Case{"\"Quick_a\"", false, 0},                    // no time stamp: 0, too old
                          Case{"\"Quick_a@@soon@@1\"", false, 0},
                          Case{"\"@@1700000000000@@1\"", false, 0},         // no room
                          Case{"{\"roomname\":\"Quick_a\"}", false, 0},     // not a text
                          Case{"17", false, 0},
                          Case{"not json", false, 0}}) {
        writeFile(c.file);
        auto saved = m.getSaved();
        ASSERT_EQ(saved.has_value(), c.found) << c.file;
        if (saved) {
            EXPECT_EQ(saved->roomname, "Quick_a") << c.file;
            EXPECT_EQ(saved->matchtype, c.matchType) << c.file;
        }
    }
    m.clear();
}
