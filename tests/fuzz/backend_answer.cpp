// Fuzz target: the back end's answer reader. Any bytes go through the envelope
// checks; data that arrives is applied to the player's record as the callers
// do (the user object under "ud", or the data itself), and every failure is
// turned into its log text. Nothing may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/model/UserDataModel.h"
#include "data/remote/DataLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DataLoader::Outcome outcome = DataLoader::read(text);
    if (outcome.error) {
        (void)outcome.error->toString();
        for (auto code : outcome.error->errorCodes) (void)outcome.error->getExtraDataByErrCode(code);
        return 0;
    }
    if (!outcome.data) return 0;
    UserDataModel user;
    const nlohmann::json& d = *outcome.data;
    if (d.is_object() && d.contains("ud")) user.updateFromVO(d["ud"]);
    else user.updateFromVO(d);
    return 0;
}
