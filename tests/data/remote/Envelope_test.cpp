// Answers of every shape, good and bad, through the whole pipeline and the
// central filter of the application object: each ends in its documented
// outcome, nothing crashes, and a failed answer changes no stored file (a
// sign-out deletes the login token's file, as it should).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/remote/BackendAppFixture.h"
#include "data/user/UserDataContext.h"
#include "engine/TokenMaster.h"
#include "global/Config.h"
#include "startup/BanDelay.h"

// Rows leave the fields their outcome does not read at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Data and Fail reach the caller's own callbacks. The other three are handled centrally by the
// application, and then neither callback runs.
enum class Outcome { Data, Fail, ForceUpdate, SignOut, Ban };

// Rows are filled by position, so the order of the fields matters: a Fail row has to pass nullptr
// for data before it can give its id, and a Ban row fills everything up to the popup line.
struct Answer {
    std::string name;
    platform::HttpResponse response;
    Outcome outcome;
    nlohmann::json data = nullptr;  // Data
    std::int32_t id = 0;             // Fail
    std::vector<std::int32_t> codes; // Fail
    std::optional<std::string> message;  // Fail: exact message when given
    std::string ban;                 // Ban: the popup's journal line
};

// Failure messages name the row, not its bytes.
void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }

// An answer that did arrive: whatever its status, the failure kind keeps its default. With
// failure() it is the other way round, and status and body stay unset.
platform::HttpResponse body(std::string text, long status = 200) {
    platform::HttpResponse r;
    r.status = status;
    r.body = std::move(text);
    return r;
}

platform::HttpResponse failure(platform::HttpFailure kind) {
    platform::HttpResponse r;
    r.failure = kind;
    r.detail = "scripted";
    return r;
}

// The rows also fix what wins when an answer says several things. A newer version beats an error
// list, error id 0 beats a ban, a ban beats other codes, and any error list, even an empty one,
// beats data. The version is compared as a decimal number, so 3.3 is above 3.211.
std::vector<Answer> answers() {
    using nlohmann::json;
    // 1 << 20 is 1048576 characters, a body of about one megabyte.
    const std::string big(1 << 20, 'x');
    // Zero, false and an empty text count as data; a missing or null "d" does not and fails with
    // -30, as does text that cannot be parsed. An error list fails with -99 and keeps just the
    // entries whose id is a number, so the row with six mixed entries yields {3}. A bad status
    // gives -10 even when the body is well formed. Bans of 1 or 2 seconds, or without a usable
    // time, are shown as 10, while 3600 stays.
    return {
        {"DataObject", body(R"({"d":{"cfg":{"v":5,"pfc":3}}})"), Outcome::Data, json{{"cfg", {{"v", 5}, {"pfc", 3}}}}},
        {"DataZero", body(R"({"d":0})"), Outcome::Data, 0},
        {"DataFalse", body(R"({"d":false})"), Outcome::Data, false},
        {"DataEmptyText", body(R"({"d":""})"), Outcome::Data, ""},
        {"VersionEqualToOurs", body(R"({"d":1,"v":3.211})"), Outcome::Data, 1},
        {"VersionAboveOursWithData", body(R"({"d":1,"v":3.3})"), Outcome::ForceUpdate},
        {"VersionAboveOursBeforeErrors", body(R"({"err":[{"id":0}],"v":4})"), Outcome::ForceUpdate},
        {"VersionAsTextAboveOurs", body(R"({"d":1,"v":"3.3"})"), Outcome::ForceUpdate},
        {"VersionAsTextWithBlanksAboveOurs", body(R"({"d":1,"v":" 4 "})"), Outcome::ForceUpdate},
        {"VersionAsTextEqualToOurs", body(R"({"d":1,"v":"3.211"})"), Outcome::Data, 1},
        {"VersionAsTextNotANumberIsIgnored", body(R"({"d":1,"v":"9x"})"), Outcome::Data, 1},
        {"VersionAsTextInfinityIsIgnored", body(R"({"d":1,"v":"inf"})"), Outcome::Data, 1},
        {"VersionAsListIsIgnored", body(R"({"d":1,"v":[9]})"), Outcome::Data, 1},
        {"NotJson", body("<html>502</html>"), Outcome::Fail, nullptr, -30, {}, "Error parsing\n<html>502</html>"},
        {"JsonNull", body("null"), Outcome::Fail, nullptr, -30, {}, "Error parsing\nnull"},
        {"EmptyBody", body(""), Outcome::Fail, nullptr, -30, {}, "Error parsing\n"},
        {"TruncatedBody", body(R"({"d":{"cfg":{"v":5)"), Outcome::Fail, nullptr, -30, {},
         "Error parsing\n{\"d\":{\"cfg\":{\"v\":5"},
        {"BadUtf8", body("{\"d\":\"\xff\xfe\"}"), Outcome::Fail, nullptr, -30},
        {"NaNLiteral", body(R"({"d":NaN})"), Outcome::Fail, nullptr, -30},
        {"DeepNesting", body(std::string(200000, '[') + std::string(200000, ']')), Outcome::Fail, nullptr, -30},
        {"DeepNestingInsideData", body("{\"d\":" + std::string(65, '[') + std::string(65, ']') + "}"), Outcome::Fail,
         nullptr, -30},
        {"NoData", body(R"({"v":1})"), Outcome::Fail, nullptr, -30, {}, ""},
        {"DataNull", body(R"({"d":null})"), Outcome::Fail, nullptr, -30, {}, ""},
        {"EnvelopeIsAList", body(R"([{"d":1}])"), Outcome::Fail, nullptr, -30, {}, ""},
        {"EnvelopeIsANumber", body("12"), Outcome::Fail, nullptr, -30, {}, ""},
        {"ErrorListEmpty", body(R"({"err":[]})"), Outcome::Fail, nullptr, -99, {}, ""},
        {"ErrorCodesInOrder", body(R"({"err":[{"id":5},{"id":7}],"d":1})"), Outcome::Fail, nullptr, -99, {5, 7}},
        {"ErrorNotAList", body(R"({"err":"boom","d":1})"), Outcome::Fail, nullptr, -99, {}},
        {"ErrorEntriesOfWrongKinds", body(R"({"err":[5,"x",{"id":"0"},{"id":true},{"t":1},{"id":3}]})"),
         Outcome::Fail, nullptr, -99, {3}},
        {"ErrorNullIsNoError", body(R"({"err":null,"d":2})"), Outcome::Data, 2},
        {"NotLoggedIn", body(R"({"err":[{"id":0}]})"), Outcome::SignOut},
        {"NotLoggedInAndBannedTogether", body(R"({"err":[{"id":-2,"t":60,"txt":"x"},{"id":0}]})"), Outcome::SignOut},
        {"Banned", body(R"({"err":[{"id":4},{"id":-2,"t":3600,"txt":"cheating"}]})"), Outcome::Ban, nullptr, 0, {},
         std::nullopt, "ban:3600:cheating"},
        {"BannedLaterEntryWins", body(R"({"err":[{"id":-2,"t":1,"txt":"a"},{"id":-2,"t":2,"txt":"b"}]})"),
         Outcome::Ban, nullptr, 0, {}, std::nullopt, "ban:10:b"},
        {"BannedWithoutDetails", body(R"({"err":[{"id":-2}]})"), Outcome::Ban, nullptr, 0, {}, std::nullopt, "ban:10:"},
        {"BannedWithWrongKinds", body(R"({"err":[{"id":-2,"t":"soon","txt":7}]})"), Outcome::Ban, nullptr, 0, {},
         std::nullopt, "ban:10:"},
        {"LargeValidAnswer", body("{\"d\":{\"big\":\"" + big + "\"}}"), Outcome::Data, json{{"big", big}}},
        {"ServerErrorStatus", body(R"({"d":1})", 500), Outcome::Fail, nullptr, -10},
        {"NotFoundStatus", body("<html>404</html>", 404), Outcome::Fail, nullptr, -10},
        {"InputOutputFailure", failure(platform::HttpFailure::InputOutput), Outcome::Fail, nullptr, -10},
        {"SecurityFailure", failure(platform::HttpFailure::Security), Outcome::Fail, nullptr, -20},
        {"OtherFailure", failure(platform::HttpFailure::Other), Outcome::Fail, nullptr, -40},
    };
}

// Uses WithParamInterface because BackendAppTest already derives from testing::Test; TestWithParam
// would add a second such base.
class EnvelopeTest : public BackendAppTest, public testing::WithParamInterface<Answer> {
protected:
    void SetUp() override {
        BackendAppTest::SetUp();
        // Each case is the process's first ban: short times get the first floor.
        BanDelay::reset();
    }
    void TearDown() override { BackendAppTest::TearDown(); }
};

TEST_P(EnvelopeTest, EndsInItsDocumentedOutcome) {
    const Answer& a = GetParam();
    App& app = App::_I_();
    // A player with a cached configuration and a saved token.
    app.config->updateFromVO(nlohmann::json{{"cfg", {{"v", 4}, {"pfc", 2}}}});
    // Saving writes the file and setToken arms the client. The test needs both: the file for the
    // comparison of the folder, the client's token because getAppInit is refused without one.
    TokenMaster::saveToken("secret-token");
    app.api->setToken("secret-token");
    const auto before = storedFiles();
    // Without both files in place, an unchanged folder would prove nothing about the failed
    // answers.
    ASSERT_TRUE(before.count("c") && before.count("token"));

    int dataCalls = 0, failCalls = 0;
    nlohmann::json data;
    std::optional<ServerError> error;
    app.api->getAppInit(
        [&](const nlohmann::json& d) {
            ++dataCalls;
            data = d;
            // Stores the data as the configuration, so a Data answer may change the files. That is
            // why the Data case does not compare the folder.
            app.config->updateFromVO(d);
        },
        [&](const ServerError& e) {
            ++failCalls;
            error = e;
        });
    ASSERT_EQ(transport->requests.size(), 1u);
    // The callbacks and the central handling run inside this call, so the results can be read
    // straight after it.
    transport->answer(a.response);

    auto after = storedFiles();
    switch (a.outcome) {
    case Outcome::Data:
        EXPECT_EQ(dataCalls, 1);
        EXPECT_EQ(failCalls, 0);
        EXPECT_EQ(data, a.data);
        break;
    case Outcome::Fail:
        EXPECT_EQ(dataCalls, 0);
        // An ASSERT, since the lines below read the error, which is empty if the callback did not
        // run.
        ASSERT_EQ(failCalls, 1);
        EXPECT_EQ(error->id, a.id);
        EXPECT_EQ(error->errorCodes, a.codes);
        // An empty expected message is still a given one and gets compared; rows without a message
        // leave the text open.
        if (a.message) {
            EXPECT_EQ(error->message, *a.message);
        }
        // A plain failure is left to the caller: the central handling shows no popup of its own.
        EXPECT_TRUE(popups->journal.empty());
        EXPECT_EQ(after, before);
        break;
    case Outcome::ForceUpdate:
        EXPECT_EQ(dataCalls + failCalls, 0);
        EXPECT_EQ(popups->journal, (std::vector<std::string>{"purge", "update"}));
        EXPECT_EQ(after, before);
        break;
    case Outcome::SignOut:
        EXPECT_EQ(dataCalls + failCalls, 0);
        EXPECT_FALSE(app.api->loggedIn());
        ASSERT_EQ(popups->journal.size(), 2u);
        EXPECT_EQ(popups->journal[0], "purge");
        // Finding the prefix at position 0 means the line starts with it. The wording of the
        // notice is left open.
        EXPECT_EQ(popups->journal[1].rfind("notify:", 0), 0u) << "no ban popup";
        EXPECT_EQ(screens->journal, (std::vector<std::string>{"purge", "signup"}));
        // Only the token's file goes.
        {
            // Comparing with the earlier files minus the token also shows that signing out keeps
            // the cached configuration byte for byte.
            auto expected = before;
            expected.erase("token");
            EXPECT_EQ(after, expected);
        }
        break;
    case Outcome::Ban:
        EXPECT_EQ(dataCalls + failCalls, 0);
        // The whole journal is compared, so a ban clears the open popups first and is shown once.
        EXPECT_EQ(popups->journal, (std::vector<std::string>{"purge", a.ban}));
        EXPECT_EQ(after, before);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryAnswer, EnvelopeTest, testing::ValuesIn(answers()),
                         [](const testing::TestParamInfo<Answer>& info) { return info.param.name; });

TEST(EnvelopeReader, AnUnreadableAnswerNeverReachesALogLine) {
    ServerError e(ServerError::DATA_FORMAT_ERROR, nullptr, std::string(ServerError::PARSE_ERROR_PREFIX) + "secret");
    // The text behind the parse prefix is replaced by its length: "secret" becomes "(6 bytes)".
    EXPECT_EQ(e.toString(), "ServerError #-30 Error parsing (6 bytes)");
    nlohmann::json errs = nlohmann::json::parse(R"([{"id":3},{"id":-2,"t":5,"txt":"why"}])");
    ServerError codes(ServerError::BAD_REQUEST_ERROR, &errs);
    // The codes are listed in the order of the answer, with the ban code among them.
    EXPECT_EQ(codes.toString(), "ServerError #-99 codes: 3 -2");
    EXPECT_TRUE(codes.hasErrorCode(-2));
    EXPECT_FALSE(codes.hasErrorCode(0));
    ASSERT_NE(codes.getExtraDataByErrCode(-2), nullptr);
    // The time is kept as sent: 5 stays 5 here, although the popup would show such a short ban as
    // 10.
    EXPECT_EQ(codes.getExtraDataByErrCode(-2)->timeStamp, 5);
    EXPECT_EQ(codes.getExtraDataByErrCode(7), nullptr);
    // A default error has an id that no row of the table above expects.
    EXPECT_EQ(ServerError().id, -1);
}

} // namespace
