/*
 * Parses short JSON texts into the record types and compares the fields, with attention to what
 * missing keys, nulls and out-of-range numbers turn into. The records are built by a static parse
 * from one JSON value, except UserCueDataModel, which is updated repeatedly and merges. Integer
 * fields truncate and wrap their input, and absent text is an empty optional, not an empty string.
 */
#include <gtest/gtest.h>

#include <cmath>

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
#include "data/model/UserCueDataModel.h"

using nlohmann::json;

TEST(Records, CueWithEveryKeyAndWithOnlyTheRequiredOnes) {
    const auto full = CueDataModel::parse(json::parse(
        R"({"id":4,"n":"Viper","f":7,"a":6,"t":3,"s":5,"c":40,"rc":120,"lr":9,"sn":30,"p":2500})"));
    EXPECT_EQ(full.id, 4u);
    EXPECT_EQ(full.name, "Viper");
    EXPECT_EQ(full.force, 7u);
    EXPECT_EQ(full.aim, 6u);
    EXPECT_EQ(full.time, 3u);
    EXPECT_EQ(full.spin, 5u);
    EXPECT_EQ(full.charge, 40u);
    EXPECT_EQ(full.rechargeCost, 120);
    EXPECT_EQ(full.levelRequired, 9);
    EXPECT_EQ(full.shardsNeeded, 30);
    EXPECT_EQ(full.price, 2500);

    // Just "id" and a fractional force are given: 2.9 is cut to 2, the missing name stays empty,
    // and the missing numbers checked here read as 0.
    const auto bare = CueDataModel::parse(json::parse(R"({"id":1,"f":2.9})"));
    EXPECT_EQ(bare.id, 1u);
    EXPECT_FALSE(bare.name.has_value());
    EXPECT_EQ(bare.force, 2u);
    EXPECT_EQ(bare.aim, 0u);
    EXPECT_EQ(bare.spin, 0u);
    EXPECT_EQ(bare.price, 0);
}

TEST(Records, CataloguePacksKeepTheirOwnKindsOfIdAndAmount) {
    const auto gold = GoldDataModel::parse(json::parse(R"({"id":-3,"pr":1250.5,"p":99})"));
    EXPECT_EQ(gold.id, -3);
    EXPECT_DOUBLE_EQ(gold.profit, 1250.5);
    EXPECT_EQ(gold.price, 99);
    // A missing profit gives NaN, unlike a cue's or an avatar's missing price, which gives 0.
    EXPECT_TRUE(std::isnan(GoldDataModel::parse(json::object()).profit));

    // The gold keys are read differently here: the id is unsigned, so -1 wraps to 4294967295, and
    // profit is an integer, so 12.7 becomes 12.
    const auto energy = EnergyDataModel::parse(json::parse(R"({"id":-1,"pr":12.7,"p":300})"));
    EXPECT_EQ(energy.id, 4294967295u);
    EXPECT_EQ(energy.profit, 12);
    EXPECT_EQ(energy.price, 300);

    const auto slots = FriendSlotDataModel::parse(json::parse(R"({"id":2,"s":10,"p":500})"));
    EXPECT_EQ(slots.id, 2u);
    EXPECT_EQ(slots.capacity, 10);
    EXPECT_EQ(slots.price, 500);

    const auto avatar = AvatarDataModel::parse(json::parse(R"({"id":8})"));
    EXPECT_EQ(avatar.id, 8u);
    EXPECT_EQ(avatar.price, 0);
}

TEST(Records, HonorAndHeldHonor) {
    const auto honor = HonorDataModel::parse(json::parse(R"({"id":12,"n":"Sharpshooter","t":"Pot three","e":5})"));
    EXPECT_EQ(honor.textureID, 12);
    EXPECT_EQ(honor.title, "Sharpshooter");
    EXPECT_EQ(honor.description, "Pot three");
    EXPECT_EQ(honor.energy, 5);
    EXPECT_EQ(honor.gold, 0);

    // A held honor may arrive as a bare id or as an object, and without "c" either form counts as
    // one.
    const auto bare = MyHonorDataModel::parse(json(5));
    EXPECT_EQ(bare.id, 5);
    EXPECT_EQ(bare.count, 1);
    const auto counted = MyHonorDataModel::parse(json::parse(R"({"id":7,"c":3})"));
    EXPECT_EQ(counted.id, 7);
    EXPECT_EQ(counted.count, 3);
    EXPECT_EQ(MyHonorDataModel::parse(json::parse(R"({"id":7})")).count, 1);
}

TEST(Records, ChatIsAnEmojiOnlyForAnExactKeyword) {
    const auto emoji = ChatDataModel::parse(json::parse(R"({"id":3,"c":"#e3#"})"));
    EXPECT_TRUE(emoji.isEmoji);
    ASSERT_NE(emoji.emojiconfig, nullptr);
    EXPECT_FALSE(emoji.text.has_value());

    // The match covers the whole string and its case: a capital E or a trailing space makes it
    // plain text, kept exactly as sent.
    for (const char* text : {"#E3#", "#e3# ", "Good shot"}) {
        const auto chat = ChatDataModel::parse(json{{"id", 4}, {"c", text}});
        EXPECT_FALSE(chat.isEmoji) << text;
        EXPECT_EQ(chat.emojiconfig, nullptr) << text;
        EXPECT_EQ(chat.text, text);
    }
    const auto none = ChatDataModel::parse(json{{"id", 9}});
    EXPECT_EQ(none.id, 9u);
    EXPECT_FALSE(none.isEmoji);
    EXPECT_FALSE(none.text.has_value());
}

TEST(Records, ChatPackNeedsItsMessageList) {
    const auto pack = ChatPackDataModel::parse(json::parse(R"({"id":2,"t":"Friendly","cs":[4,5,6],"p":150})"));
    ASSERT_TRUE(pack.has_value());
    EXPECT_EQ(pack->title, "Friendly");
    EXPECT_EQ(pack->chatIDs, (std::vector<std::int32_t>{4, 5, 6}));
    EXPECT_EQ(pack->price, 150);
    // Without a proper list the whole pack is rejected, and a string such as "4,5" is not split
    // into ids.
    EXPECT_FALSE(ChatPackDataModel::parse(json::parse(R"({"id":2,"t":"No list"})")).has_value());
    EXPECT_FALSE(ChatPackDataModel::parse(json::parse(R"({"id":2,"cs":"4,5"})")).has_value());
}

TEST(Records, BoxTellsAMissingShardListFromAnEmptyOne) {
    // The optional keeps two cases apart: no "s" key leaves it empty, while [] gives a present
    // list of length 0.
    EXPECT_FALSE(BoxDataModel::parse(json::parse(R"({"gd":40})")).shards.has_value());
    const auto empty = BoxDataModel::parse(json::parse(R"({"s":[]})"));
    ASSERT_TRUE(empty.shards.has_value());
    EXPECT_TRUE(empty.shards->empty());
    // "s" is used at two levels: the outer one is the list, the inner one the shard total.
    const auto box = BoxDataModel::parse(json::parse(R"({"s":[{"cid":3,"sd":2,"s":9}],"gd":40})"));
    ASSERT_EQ(box.shards->size(), 1u);
    EXPECT_EQ((*box.shards)[0].cid, 3);
    EXPECT_EQ((*box.shards)[0].shardsDelta, 2);
    EXPECT_EQ((*box.shards)[0].shardsTotal, 9);
    EXPECT_EQ(box.goldDelta, 40);
}

TEST(Records, BanAndNewsReadWhatIsPresent) {
    const auto ban = BanDataModel::parse(json::parse(R"({"t":3600,"txt":"Cheating"})"));
    EXPECT_EQ(ban.timeStamp, 3600);
    EXPECT_EQ(ban.description, "Cheating");
    const auto noReason = BanDataModel::parse(json::parse(R"({"t":60})"));
    EXPECT_FALSE(noReason.description.has_value());

    const auto news = NewsDataModel::parse(json::parse(R"({"i":"https://x/p.png","t":"New cues","l":null})"));
    EXPECT_EQ(news.imagePath, "https://x/p.png");
    EXPECT_EQ(news.text, "New cues");
    EXPECT_FALSE(news.link.has_value());
}

TEST(Records, CueChargesAndShardsMergeByCueId) {
    UserCueDataModel cues;
    cues.updateFromVO(json::parse(R"({"c":[{"cid":1,"cc":5},{"cid":2,"cc":8}],"csh":[{"cid":1,"s":3}]})"));
    // "c" is a single object here, accepted like a one-element list. Cue 2 goes from 8 to 0 and
    // stays in the map, and shards for cue 4 join those of cue 1.
    cues.updateFromVO(json::parse(R"({"c":{"cid":2,"cc":0},"csh":[{"cid":4,"s":1}]})"));
    // Null leaves both maps as they are; it does not clear them.
    cues.updateFromVO(json::parse(R"({"c":null,"csh":null})"));
    EXPECT_EQ(cues.cues, (UserCueDataModel::CueMap{{1, 5}, {2, 0}}));
    EXPECT_EQ(cues.cueShards, (UserCueDataModel::CueMap{{1, 3}, {4, 1}}));
}
