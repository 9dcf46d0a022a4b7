// The back end's records: one JSON document, read by every record's parser
// and in-place update (and as a leaderboard page), as a whole and through each
// of its members (answers carry records inside objects and lists).
#include <memory>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "data/local/FakeStorage.h"
#include "data/model/AvatarDataModel.h"
#include "data/model/BanDataModel.h"
#include "data/model/BoxDataModel.h"
#include "data/model/ChatDataModel.h"
#include "data/model/ChatPackDataModel.h"
#include "data/model/CueDataModel.h"
#include "data/model/EnergyDataModel.h"
#include "data/model/FriendSlotDataModel.h"
#include "data/model/GoldDataModel.h"
#include "data/model/HonorDataModel.h"
#include "data/model/MyHonorDataModel.h"
#include "data/model/NewsDataModel.h"
#include "data/model/PublicUserDataModel.h"
#include "data/model/ShardDataModel.h"
#include "data/model/UserCueDataModel.h"
#include "data/model/UserDataModel.h"
#include "global/Config.h"
#include "platform/json/JsonParse.h"
#include "ui/leaderboard/LeaderBoardPage.h"

namespace {

void readRecords(const nlohmann::json& d) {
    (void)AvatarDataModel::parse(d);
    (void)BanDataModel::parse(d);
    (void)BoxDataModel::parse(d);
    (void)ChatDataModel::parse(d);
    (void)ChatPackDataModel::parse(d);
    (void)CueDataModel::parse(d);
    (void)EnergyDataModel::parse(d);
    (void)FriendSlotDataModel::parse(d);
    (void)GoldDataModel::parse(d);
    (void)HonorDataModel::parse(d);
    (void)MyHonorDataModel::parse(d);
    (void)NewsDataModel::parse(d);
    (void)ShardDataModel::parse(d);
    auto user = std::make_shared<UserDataModel>();
    user->updateFromVO(d);
    user->updateFromVO(d);  // a second update merges into what the first left
    auto pub = std::make_shared<PublicUserDataModel>();
    pub->updateFromVO(d);
    UserCueDataModel cues;
    cues.updateFromVO(d);
    (void)LeaderBoardPage::read(d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    // Answers are read by the one reader of outside JSON.
    const auto parsed = platform::parseJson(fuzz::text(data, size));
    if (!parsed) return 0;
    const nlohmann::json& doc = *parsed;
    readRecords(doc);
    if (doc.is_structured())
        for (const auto& member : doc) readRecords(member);
    // The configuration answer, applied twice as consecutive answers are.
    Config config(std::make_shared<FakeStorage>());
    config.updateFromVO(doc);
    config.updateFromVO(doc);
    (void)config.isUpdateRequired();
    return 0;
}
