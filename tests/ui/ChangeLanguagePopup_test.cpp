/*
 * Drives the language popup through taps, the back key and simulated time, and follows a choice
 * through its confirmation question to the stored preference and the restart. `show()` sets the
 * current language and opens the popup, and tests that loop over languages purge the popups before
 * the next round. Restarts are counted through a callback, so a test can tell when one was asked
 * for and that cancelling asks for none.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "data/local/UserPreferences.h"
#include "ui/popups/ChangeLanguagePopup.h"
#include "ui/popups/ConfirmationPopup.h"

namespace {

class ChangeLanguagePopupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Installed after the base set-up.
        App::_I_().reloadAssetsCallback([this] { ++restarts; });
    }
    std::shared_ptr<ChangeLanguagePopup> show(int language) {
        // Set before the popup is created, since its buttons and direction depend on the language
        // in use.
        App::_I_().languages->language(language);
        popups->showPopup(PopupClass::of<ChangeLanguagePopup>());
        run(1);  // the drop is over
        auto p = std::dynamic_pointer_cast<ChangeLanguagePopup>(popups->current()->popup());
        // `ASSERT_TRUE` cannot be used in a function that returns a value, so a wrong popup is
        // noted here and null is returned.
        EXPECT_TRUE(p);
        return p;
    }
    bool asking() { return popups->isPopupInstanceOfClassDisplayed<ConfirmationPopup>(); }
    int restarts = 0;
};

TEST_F(ChangeLanguagePopupTest, OnlyTheButtonOfTheOtherLanguageReacts) {
    struct Case {
        int inUse, target;
        bool english, farsi;
    };
    // With language 1 in use the Farsi button reacts, with 2 the English one. With -1 there is no
    // target, and both stay inactive.
    for (const Case c : {Case{1, 2, false, true}, Case{2, 1, true, false}, Case{-1, -1, false, false}}) {
        SCOPED_TRACE(c.inUse);
        auto p = show(c.inUse);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->targetLanguage(), c.target);
        for (const auto& [button, active] : {std::pair{p->englishButton(), c.english}, {p->farsiButton(), c.farsi}}) {
            EXPECT_EQ(button->touchable(), active);
            EXPECT_FLOAT_EQ(button->alpha(), active ? 1.f : ChangeLanguagePopup::INACTIVE_ALPHA);
            auto skin = std::dynamic_pointer_cast<platform::Image>(button->skin(platform::ButtonState::Up));
            ASSERT_TRUE(skin);
            EXPECT_EQ(skin->tint(), active ? 0xFFFFFFu : ChangeLanguagePopup::INACTIVE_TINT);
            // Inactive buttons are tapped too, to show that no question appears.
            tap(*button);
            EXPECT_EQ(asking(), active);
            if (asking()) {
                // The question is cancelled and given time to leave, so the next button can be
                // tapped on a clear popup.
                tap(*std::dynamic_pointer_cast<ConfirmationPopup>(popups->current()->popup())->cancelButton());
                run(1);
            }
        }
        popups->purge();
    }
    EXPECT_EQ(restarts, 0);
}

TEST_F(ChangeLanguagePopupTest, CancellingChangesNothingAndKeepsThePopup) {
    auto p = show(1);
    // Read rather than assumed to be 1, because `show()` changes the language in use but not the
    // preference itself.
    const int stored = App::_I_().preferences->language();
    tap(*p->farsiButton());
    ASSERT_TRUE(asking());
    tap(*p->confirmation()->cancelButton());
    run(1);
    EXPECT_FALSE(asking());
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(p));
    EXPECT_EQ(App::_I_().preferences->language(), stored);
    EXPECT_EQ(App::_I_().languages->language(), 1);
    EXPECT_EQ(restarts, 0);
}

TEST_F(ChangeLanguagePopupTest, OkStoresTheLanguageAtOnceAndRestartsOnceTheQuestionHasLeft) {
    auto p = show(1);
    tap(*p->farsiButton());
    tap(*p->confirmation()->okButton());
    // No time has run since the tap, so the choice is stored before the question has left.
    EXPECT_EQ(App::_I_().preferences->language(), 2);
    EXPECT_TRUE(App::_I_().languages->isRtlOrientation());
    // The restart is still due after 0.5 seconds and has happened once by 0.9, which places it
    // between the two.
    run(0.5);
    EXPECT_EQ(restarts, 0);
    run(0.4);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(popups->stack().empty());  // the restart purged this popup too
}

TEST_F(ChangeLanguagePopupTest, CloseAndBackRemoveItWithoutAChange) {
    auto p = show(2);
    tap(*p->closeButton());
    // Disabled at once, while the popup is still on its way out, so a second tap cannot close it
    // again.
    EXPECT_FALSE(p->closeButton()->isEnabled());
    run(1);
    EXPECT_TRUE(popups->stack().empty());
    p = show(2);
    back();
    run(1);
    EXPECT_TRUE(popups->stack().empty());
    EXPECT_EQ(App::_I_().languages->language(), 2);
    EXPECT_EQ(restarts, 0);
}

TEST_F(ChangeLanguagePopupTest, FarsiStandsOnTheLeadingSideInEitherDirection) {
    for (int language : {1, 2}) {
        auto p = show(language);
        const bool rtl = language == 2;
        // Under language 2 the layout is mirrored: Farsi stands to the right of English, and its
        // gap of 32 is measured from the right edge as the width minus the button's x and width.
        // Under language 1 that gap is simply its x.
        EXPECT_EQ(p->farsiButton()->x() > p->englishButton()->x(), rtl);
        const float farsiGap = rtl ? ChangeLanguagePopup::WIDTH - p->farsiButton()->x() - p->farsiButton()->width()
                                   : p->farsiButton()->x();
        EXPECT_FLOAT_EQ(farsiGap, 32);
        EXPECT_FLOAT_EQ(p->farsiButton()->y() + p->farsiButton()->height(), ChangeLanguagePopup::HEIGHT - 32);
        // The close button takes the opposite side: the right half under language 1, the left half
        // under 2.
        EXPECT_EQ(p->closeButton()->x() > ChangeLanguagePopup::WIDTH / 2, !rtl);
        popups->purge();
    }
}

} // namespace
