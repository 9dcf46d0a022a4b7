// The preferences file "p.r" and the guest flag's file "guest", read through
// the preferences' load path; the same bytes go into both files.
#include "FuzzSupport.h"
#include "data/local/LocalStorage.h"
#include "data/local/UserPreferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    fuzz::writeLocalFile(UserPreferences::FILE_NAME, data, size);
    fuzz::writeLocalFile(UserPreferences::GUEST_FILE_NAME, data, size);
    UserPreferences prefs(std::make_shared<LocalStorage>());
    prefs.load();
    // What was read is written back whole on the next change.
    (void)prefs.toVO().dump();
    prefs.setNewsTS(prefs.newsTS() ^ 1);
    fuzz::removeLocalFiles();
    return 0;
}
