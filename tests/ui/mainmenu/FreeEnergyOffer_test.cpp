/*
 * Runs FreeEnergyOffer against hooks that only log what they were asked to do, so a test can
 * compare the effects and their order with a list of strings. A request does not answer itself:
 * the recorder keeps both answer callbacks, and the test calls the one it wants. Each test builds
 * the offer with a phase, moves it on by timer or press, then checks the log along with the
 * offer's own state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/mainmenu/FreeEnergyOffer.h"

namespace {

// The offer's hooks, recording what the menu would do.
struct Recorder {
    std::vector<std::string> calls;
    // Both callbacks come from the latest request and are overwritten by the next one.
    FreeEnergyOffer::OnData onData;
    FreeEnergyOffer::OnFail onFail;
    std::function<void()> retry;
    int requests = 0;

    FreeEnergyOffer::Hooks hooks() {
        // The hooks are filled by position, so their order must follow the members of Hooks. Most
        // lambdas hold this, so the recorder has to outlive the offer and stay where it is; tests
        // declare it first.
        return FreeEnergyOffer::Hooks{
            [this](bool animated) { calls.push_back(animated ? "show:animated" : "show"); },
            [this] { calls.push_back("remove"); },
            [this] { calls.push_back("personalData"); },
            [this] { calls.push_back("loading"); },
            [this] { calls.push_back("loading:off"); },
            [this](FreeEnergyOffer::OnData d, FreeEnergyOffer::OnFail f) {
                ++requests;
                calls.push_back("request");
                onData = std::move(d);
                onFail = std::move(f);
            },
            [this](const nlohmann::json& ud) { calls.push_back("user:" + ud.dump()); },
            [this](double fet) { calls.push_back("gift:" + std::to_string(static_cast<int>(fet))); },
            [this](const ServerError& e, std::function<void()> r) {
                calls.push_back("retry:" + std::to_string(e.id));
                retry = std::move(r);
            }};
    }
    bool has(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
};

TEST(FreeEnergyOffer, BuildShowsTheButtonOnlyInPhasesZeroAndTwo) {
    for (int phase : {0, 1, 2}) {
        SCOPED_TRACE(phase);
        Recorder r;
        FreeEnergyOffer offer(r.hooks());
        offer.build(phase);
        EXPECT_EQ(offer.buttonShown(), phase != 1);
        EXPECT_EQ(r.has("show:animated"), phase != 1);
        if (phase != 1) EXPECT_EQ(offer.action(), phase);
        else EXPECT_FALSE(offer.action());
    }
}

TEST(FreeEnergyOffer, TimerSwitchesTheActionButPhaseOneLeavesItAlone) {
    Recorder r;
    FreeEnergyOffer offer(r.hooks());
    offer.build(1);
    offer.onTimer(1);
    EXPECT_FALSE(offer.buttonShown());
    offer.onTimer(2);  // the countdown ran out: the button appears at its place
    // Plain "show" tells this appearance from the "show:animated" that build gives.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"show"}));
    EXPECT_EQ(offer.action(), 2);
    offer.onTimer(1);  // keeps the old action
    EXPECT_EQ(offer.action(), 2);
    offer.onTimer(0);  // one button, a new action
    EXPECT_EQ(offer.action(), 0);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"show"}));
    offer.press();
    EXPECT_TRUE(r.has("personalData"));
    // Action 0 asks for personal data and sends no request; that belongs to action 2.
    EXPECT_EQ(r.requests, 0);
    offer.onInfoFilled();
    EXPECT_FALSE(offer.buttonShown());
    EXPECT_TRUE(r.has("remove"));
    r.calls.clear();
    offer.press();  // no button, nothing to press
    EXPECT_TRUE(r.calls.empty());
}

TEST(FreeEnergyOffer, GiftAnswerRemovesButtonAppliesUserAndAnnouncesOnlyWithFer) {
    for (bool fer : {true, false}) {
        SCOPED_TRACE(fer);
        Recorder r;
        FreeEnergyOffer offer(r.hooks());
        offer.build(2);
        offer.press();
        offer.press();  // the same touch again: still one request
        EXPECT_EQ(r.requests, 1);
        EXPECT_TRUE(offer.requesting());
        nlohmann::json ud = {{"nrg", 15}, {"fet", 86400}};
        if (fer) ud["fer"] = 1;
        r.onData({{"ud", ud}});
        // The whole log is compared, so order counts: loading ends and the button goes before the
        // user data is applied, and the gift comes last.
        std::vector<std::string> expected{"show:animated", "loading", "request", "loading:off", "remove",
                                          "user:" + ud.dump()};
        if (fer) expected.push_back("gift:86400");
        EXPECT_EQ(r.calls, expected);
        EXPECT_FALSE(offer.buttonShown());
        EXPECT_FALSE(offer.requesting());
    }
}

TEST(FreeEnergyOffer, NetworkFailureOffersRetryOtherFailuresLeaveTheButton) {
    Recorder r;
    FreeEnergyOffer offer(r.hooks());
    offer.build(2);
    offer.press();
    r.onFail(ServerError(ServerError::BAD_REQUEST_ERROR));
    EXPECT_TRUE(offer.buttonShown());
    // No retry is handed over for a bad request; the log ends with the loading sign taken off.
    EXPECT_FALSE(r.retry);
    EXPECT_EQ(r.calls.back(), "loading:off");

    offer.press();
    EXPECT_EQ(r.requests, 2);
    r.onFail(ServerError(ServerError::NETWORK_ERROR));
    ASSERT_TRUE(r.retry);
    EXPECT_EQ(r.calls.back(), "retry:-7");
    EXPECT_TRUE(offer.buttonShown());
    r.retry();  // OK repeats the request
    // One request failed as bad, one on the network, and the retry made the third.
    EXPECT_EQ(r.requests, 3);
    EXPECT_EQ(r.calls.back(), "request");
}

TEST(FreeEnergyOffer, AnswersAfterDisposalAreDropped) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        Recorder r;
        auto offer = std::make_unique<FreeEnergyOffer>(r.hooks());
        offer->build(2);
        offer->press();
        // Copies stay callable after the offer is destroyed, so they must not reach it through a
        // bare pointer.
        auto onData = r.onData;
        auto onFail = r.onFail;
        offer->dispose();
        r.calls.clear();
        if (success) onData({{"ud", {{"fer", 1}}}});
        else onFail(ServerError(ServerError::NETWORK_ERROR));
        offer.reset();  // also after the offer itself is gone
        if (success) onData({{"ud", {{"fer", 1}}}});
        else onFail(ServerError(ServerError::NETWORK_ERROR));
        EXPECT_TRUE(r.calls.empty());
    }
}

} // namespace
