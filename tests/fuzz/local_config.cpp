// The cached configuration's file "c", read through its load path (which
// applies it like an answer and writes the merged cache back).
#include "FuzzSupport.h"
#include "data/local/LocalStorage.h"
#include "global/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    fuzz::writeLocalFile(Config::FILE_NAME, data, size);
    {
        Config config(std::make_shared<LocalStorage>());
        config.load();
        (void)config.isUpdateRequired();
        (void)config.getDefaultCue();
        // The cache it wrote back, merged into what it holds (as the next
        // answer is), and read by a new start.
        config.load();
        Config again(std::make_shared<LocalStorage>());
        again.load();
    }
    fuzz::removeLocalFiles();
    return 0;
}
