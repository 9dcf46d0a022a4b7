/*
 * Feeds literal JSON and hand-made HTTP answers to the readers that turn service replies into
 * typed values. Each reader gives a result that tests false when it refuses the input, and takes a
 * ServiceError by reference for the reason. The first test covers the outer answer, the others the
 * parsed bodies of seats, loaded objects and requests. One error object is reused within a test,
 * so a check of its code speaks of the latest refusal.
 */
#include <gtest/gtest.h>

#include "platform/multiplayer/ServiceAnswers.h"

using namespace platform;
using namespace platform::service_answers;
using nlohmann::json;

namespace {
HttpResponse answer(long status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}
} // namespace

// A 200 status is not enough: an error in the body refuses the answer, and its own code, 4212
// here, wins over the status. Without a code the status stands in, as with 403. A body that is no
// JSON gives BAD_ANSWER even under status 500.
TEST(ServiceAnswers, EnvelopeRefusalsCarryTheServiceCodeOrStatus) {
    ServiceError err;
    EXPECT_TRUE(readAnswer(answer(200, R"({"ok":true})"), err));
    EXPECT_FALSE(readAnswer(answer(200, R"({"code":4212,"error":"no such room"})"), err));
    EXPECT_EQ(err.code, 4212);
    EXPECT_EQ(err.message, "no such room");
    EXPECT_FALSE(readAnswer(answer(403, R"({"error":"not your key"})"), err));
    EXPECT_EQ(err.code, 403);
    EXPECT_FALSE(readAnswer(answer(500, "oops"), err));
    EXPECT_EQ(err.code, BAD_ANSWER);
    EXPECT_FALSE(readAnswer(answer(200, "[1]"), err));
    // Nested deeper than any answer may be: unreadable, like text that is no JSON.
    EXPECT_FALSE(readAnswer(answer(200, "{\"a\":" + std::string(20000, '[') + std::string(20000, ']') + "}"), err));
    EXPECT_EQ(err.code, BAD_ANSWER);
    // A transport failure has no answer to read, so it gets a code of its own, apart from
    // BAD_ANSWER.
    HttpResponse lost;
    lost.failure = HttpFailure::InputOutput;
    EXPECT_FALSE(readAnswer(lost, err));
    EXPECT_EQ(err.code, NO_ANSWER);
}

// Dots, underscores and hyphens pass in ids; a slash, a space or a question mark does not. A
// missing session id, a numeric process id and an address with a path are refused too.
TEST(ServiceAnswers, SeatReservationsNeedPathSafeIds) {
    ServiceError err;
    auto seat = readSeat(json::parse(R"({"room":{"roomId":"lobby_v3.211_x","processId":"p-1","publicAddress":"127.0.0.1:9"},"sessionId":"s1"})"), err);
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->roomId, "lobby_v3.211_x");
    EXPECT_EQ(seat->publicAddress, "127.0.0.1:9");
    for (const char* bad : {R"({"room":{"roomId":"../admin","processId":"p","sessionId":"s"},"sessionId":"s"})",
                            R"({"room":{"roomId":"a b","processId":"p"},"sessionId":"s"})",
                            R"({"room":{"roomId":"a","processId":"p"},"sessionId":"s?x=1"})",
                            R"({"room":{"roomId":"a","processId":"p"}})",
                            R"({"room":{"roomId":"a","processId":"p","publicAddress":"evil.example/x"},"sessionId":"s"})",
                            R"({"room":{"roomId":"a","processId":7},"sessionId":"s"})", R"({"room":[]})"})
        EXPECT_FALSE(readSeat(json::parse(bad), err)) << bad;
}

// The result has one slot per key asked for, in that order: only "34" came back, so slot 0 is
// empty and slot 1 is filled.
TEST(ServiceAnswers, LoadedObjectsLineUpWithTheKeysAskedFor) {
    ServiceError err;
    auto loaded = readLoaded(json::parse(R"({"objects":[{"key":"34","time":5}]})"), "T", {"12", "34"}, err);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE((*loaded)[0]);
    ASSERT_TRUE((*loaded)[1]);
    // The key is not repeated in the data. The extra parentheses keep the macro from splitting its
    // arguments at the comma inside the braces.
    EXPECT_EQ((*loaded)[1]->data, (json{{"time", 5}}));
    EXPECT_EQ((*loaded)[1]->table, "T");
    // The third entry returns three objects for two keys.
    for (const char* bad : {R"({"objects":[{"time":5}]})", R"({"objects":[{"key":"1","x":{"nested":1}}]})",
                            R"({"objects":[{"key":"1"},{"key":"2"},{"key":"3"}]})", R"({"objects":{}})", "{}"})
        EXPECT_FALSE(readLoaded(json::parse(bad), "T", {"1", "2"}, err)) << bad;

    // The numeric id 7 comes out as the string "7", and the id 3 inside the data does not replace
    // it.
    auto requests = readRequests(json::parse(R"({"requests":[{"id":7,"type":"chat","sender":"u3","data":{"id":3,"msg":"hi"}}]})"), err);
    ASSERT_TRUE(requests);
    EXPECT_EQ((*requests)[0].id, "7");
    EXPECT_EQ((*requests)[0].senderUserId, "u3");
    for (const char* bad : {R"({"requests":[{"id":"7","type":"chat","sender":"u3","data":{}}]})",
                            R"({"requests":[{"id":7,"type":"chat","data":{}}]})",
                            R"({"requests":[{"id":7,"type":"chat","sender":"u3","data":[]}]})", R"({})"})
        EXPECT_FALSE(readRequests(json::parse(bad), err)) << bad;
}
