// The back end's answers. Any bytes go through the envelope checks directly,
// then as the answer (status 200, and an error status) to requests made
// through the back-end client, with its central reactions to the callers:
// data that arrives is applied to the player's record and the configuration
// as the callers do (the user object under "ud", or the data itself), and
// every failure is turned into its log text with its error list read.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "data/local/FakeStorage.h"
#include "data/model/UserDataModel.h"
#include "data/remote/DataLoader.h"
#include "data/remote/IHttpTransport.h"
#include "data/remote/ServerDataController.h"
#include "global/Config.h"

namespace {


void readFailure(const ServerError& e) {
    (void)e.toString();
    for (auto code : e.errorCodes) (void)e.getExtraDataByErrCode(code);
}

void applyUser(UserDataModel& user, const nlohmann::json& d) {
    if (d.is_object() && d.contains("ud"))
        user.updateFromVO(d["ud"]);
    else
        user.updateFromVO(d);
}

void throughTheClient(const std::string& body, long status) {
    auto transport = std::make_shared<fuzz::QueuedTransport>();
    ServerDataController api("http://127.0.0.1:9/", transport, fuzz::quietReactions());
    api.setToken(std::string("token"));

    UserDataModel user;
    Config config(std::make_shared<FakeStorage>());
    const auto onData = [&](const nlohmann::json& d) {
        applyUser(user, d);
        config.updateFromVO(d);
    };
    api.getConfig("en", 3, onData, readFailure);
    api.getAppInit(onData, readFailure);
    api.userLogin("player", "scrambled", onData, readFailure);
    api.getFriendsClub(0, onData, readFailure);
    api.getNews(0, onData, readFailure);

    platform::HttpResponse answer;
    answer.status = status;
    answer.body = body;
    auto pending = std::move(transport->pending);
    for (auto& done : pending) done(answer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    const std::string_view text = fuzz::bytes(data, size);
    DataLoader::Outcome outcome = DataLoader::read(text);
    if (outcome.error) readFailure(*outcome.error);
    if (outcome.data) {
        UserDataModel user;
        applyUser(user, *outcome.data);
    }
    for (long status : {200L, 503L}) throughTheClient(std::string(text), status);
    return 0;
}
