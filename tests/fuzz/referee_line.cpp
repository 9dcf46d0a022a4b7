// One request line of the services' referee (tools/referee): a match room's
// shot as the room hands it on, any bytes. Every line gets one JSON answer
// line, a shot or an error, and nothing else.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "ShotReferee.h"
#include "platform/json/JsonParse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::quietLogs(), true);
    (void)quiet;
    static ShotReferee referee;
    const std::string answer = referee.answerLine(fuzz::bytes(data, size));
    const auto parsed = platform::parseJson(answer);
    if (!parsed || !parsed->is_object() || answer.find('\n') != std::string::npos) std::abort();
    if (!parsed->contains("error") && !(parsed->contains("report") && parsed->contains("world"))) std::abort();
    return 0;
}
