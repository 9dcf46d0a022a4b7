#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/iap/CafeBazaarUtils.h"
#include "global/Config.h"
#include "ui/popups/BanPopup.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/UpdatePopup.h"

namespace {

class EndPopupsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The opener is static and holds a pointer to this fixture, so TearDown() must clear it
        // before the fixture goes away. Returning true reports the link as opened.
        CafeBazaarUtils::setLinkOpener([this](const std::string& url) {
            links.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        CafeBazaarUtils::setLinkOpener(nullptr);
        UiTest::TearDown();
    }
    // Returns the first popup of type T in child order, wherever it stands in the layer, or null
    // if there is none. Children that are not popup wrappers are skipped.
    template <class T> std::shared_ptr<T> top() const {
        for (const auto& c : popupLayer->children())
            if (auto* w = dynamic_cast<PopUpObject*>(c.get()))
                if (auto p = std::dynamic_pointer_cast<T>(w->popup())) return p;
        return nullptr;
    }
    std::vector<std::string> links;
};

TEST_F(EndPopupsTest, UpdateMessageEndsWithTheStoreHintInEveryLanguage) {
    for (int lang : {1, 2}) {
        App::_I_().languages->language(lang);
        UpdatePopup popup;
        const std::string text = popup.messageLabel()->text();
        const std::string hint = UpdatePopup::STORE_HINT;
        // Sizes are unsigned, so for a text shorter than the hint the subtraction below would wrap
        // round and substr() would throw.
        ASSERT_GE(text.size(), hint.size());
        EXPECT_EQ(text.substr(text.size() - hint.size()), hint);
        EXPECT_EQ(popup.titleLabel()->text(), App::_I_().languages->STRINGS().forceUpdateTitle);
    }
}

TEST_F(EndPopupsTest, BackUnderTheUpdatePopupAsksToQuitAndUpdateOpensTheStoreAndQuits) {
    App::_I_().forceUpdate();
    run(1);
    auto update = top<UpdatePopup>();
    ASSERT_TRUE(update);
    // Having no handler of its own, the popup lets the back key through to the handler beneath,
    // which asks before quitting. That is why quits is still 0 afterwards.
    EXPECT_FALSE(update->hasBackHandler());
    back();
    run(1);
    EXPECT_TRUE(top<ConfirmationPopup>());
    EXPECT_TRUE(top<UpdatePopup>());
    EXPECT_EQ(quits, 0);
    // Answer no; the update popup still stands.
    top<ConfirmationPopup>()->buttons()[1]->dispatchEventWith(platform::Button::TRIGGERED);
    run(1);
    const auto handlers = screens->backHandlerCount();
    // One handler must be left here, or the drop to 0 after the update button would prove nothing.
    ASSERT_EQ(handlers, 1u);
    update->updateButton()->dispatchEventWith(platform::Button::TRIGGERED);
    EXPECT_EQ(screens->backHandlerCount(), 0u);
    EXPECT_EQ(links, (std::vector<std::string>{std::string(CafeBazaarUtils::STORE_DETAILS_PREFIX) +
                                               CafeBazaarUtils::GAME_PACKAGE_ID}));
    EXPECT_EQ(quits, 1);
}

TEST_F(EndPopupsTest, BanCountdownReadsWholeSecondsLeft) {
    struct Case {
        double ts;
        const char* shown;
    };
    // 90061 is 86400 + 3600 + 60 + 1, so one of each unit; the day part is left out when it is 0.
    // Fractions are cut, not rounded: 59.9 reads 59.
    for (const Case& c : {Case{90061, "1d 1:01:01"}, Case{59.9, "0:00:59"}, Case{300, "0:05:00"}}) {
        auto ban = BanPopup::create(c.ts, "");
        EXPECT_EQ(ban->countdownLabel()->text(), c.shown) << c.ts;
        ban->dispose();
    }
    auto ban = BanPopup::create(61.5, "");
    // One frame of a whole second takes 61.5 to 60.5, which reads as one minute.
    platform::FrameClock::main().advanceTime(1.0);
    EXPECT_EQ(ban->countdownLabel()->text(), "0:01:00");
    ban->dispose();
}

TEST_F(EndPopupsTest, AnEmptyDescriptionMovesTheButtonsUpUnderTheCountdown) {
    auto with = BanPopup::create(100, "cheating");
    auto without = BanPopup::create(100, "");
    EXPECT_TRUE(with->messageLabel()->visible());
    EXPECT_FALSE(without->messageLabel()->visible());
    EXPECT_LT(without->okButton()->y(), with->okButton()->y());
    EXPECT_LT(without->height(), with->height());
    with->dispose();
    without->dispose();
}

TEST_F(EndPopupsTest, BanTimeUpRestartsOnTheFirstFrameAndOkOrBackQuits) {
    App& app = App::_I_();
    // Any value but 0 would do; it makes the reset to 0 visible when the ban runs out.
    app.config->configVersion = 9;
    int reloads = 0;
    app.reloadAssetsCallback([&] { ++reloads; });
    popups->showPopupInstance(BanPopup::create(0, "x"));
    run(1.0 / 60);
    EXPECT_EQ(app.config->configVersion, 0u);
    EXPECT_EQ(reloads, 1);
    run(1);
    EXPECT_FALSE(top<BanPopup>());

    popups->showPopupInstance(BanPopup::create(100, "x"));
    run(1);
    auto ban = top<BanPopup>();
    ASSERT_TRUE(ban);
    // Back and OK both ask to quit and neither closes the popup, so the second request is counted
    // too and the ban still stands at the end.
    ban->pressBack();
    EXPECT_EQ(quits, 1);
    ban->okButton()->dispatchEventWith(platform::Button::TRIGGERED);
    EXPECT_EQ(quits, 2);
    EXPECT_TRUE(top<BanPopup>());
}

} // namespace
