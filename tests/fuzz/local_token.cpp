// The login token's file "token" read through its load path.
#include "FuzzSupport.h"
#include "engine/TokenMaster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    fuzz::writeLocalFile(TokenMaster::FILE_NAME, data, size);
    if (auto token = TokenMaster::loadToken()) {
        // A token that was read is a non-empty text.
        if (token->empty()) std::abort();
    }
    fuzz::removeLocalFiles();
    return 0;
}
