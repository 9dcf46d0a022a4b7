/*
 * Checks the general purpose popups in two ways: built on their own, to compare their sizes and
 * button places with the measured texts, and shown through the popup manager, to follow taps and
 * the back key until the popup has left the stack. Shown popups need time to enter before they
 * answer and time to leave afterwards, which is why most steps are followed by a run of the clock.
 * Clicks and quits are counted by the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/CurrencyRecievedPopup.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/popups/TextPopup.h"

namespace {

class CommonPopupsTest : public UiTest {};

// Joins n words with single spaces, 5n - 1 characters in all, or an empty string for 0. The
// frequent spaces let the text wrap close to whatever width it is given.
std::string words(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string("word");
    return s;
}

TEST_F(CommonPopupsTest, SizesFollowTheMeasuredTexts) {
    struct Case {
        const char* name;
        std::string msg;
        float maxWidth;
        float wrapAt;
    };
    // A maxWidth of 0 selects the default of 960. The text wraps 40 before the popup's limit: 960
    // gives 920 and 600 gives 560.
    const std::vector<Case> cases = {
        {"default width on a 1280 design", words(400), 0, 920},
        {"maxWidth 600", words(400), 600, 560},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = std::make_shared<NotificationPopup>(c.msg, "Title", nullptr, c.maxWidth);
        EXPECT_LE(p->messageLabel()->width(), c.wrapAt);
        // A line breaks before the first word that no longer fits, so the widest line ends less
        // than a word and a space short of the limit. The 60 bounds that gap and catches a text
        // wrapped far too early.
        EXPECT_GT(p->messageLabel()->width(), c.wrapAt - 60);
        EXPECT_FLOAT_EQ(p->width(), 40 + p->messageLabel()->width());
        EXPECT_FLOAT_EQ(p->height(), 80 + p->titleLabel()->height() + p->messageLabel()->height() +
                                         p->okButton()->height());
    }
    auto narrow = std::make_shared<NotificationPopup>("Hi", "T");
    // Without this the next check would prove nothing, because the popup takes the wider of its
    // text and its button.
    ASSERT_GT(narrow->okButton()->width(), narrow->messageLabel()->width());
    EXPECT_FLOAT_EQ(narrow->width(), 40 + narrow->okButton()->width())
        << "texts narrower than the button: the button keeps 20 from each side";
    auto currency = std::make_shared<CurrencyRecievedPopup>("5", "T", "energyPack-2");
    EXPECT_FLOAT_EQ(currency->width(), 400);
    // The 10000 letters offer no space to break at, so this also checks that an unbreakable run
    // cannot push the popup past its default width.
    auto huge = std::make_shared<NotificationPopup>(std::string(10000, 'x') + " " + words(2000), "T");
    EXPECT_LE(huge->width(), 960);
    EXPECT_GT(huge->height(), 720) << "a very long message grows the popup";
}

TEST_F(CommonPopupsTest, ConfirmationButtonsStandOnTheirSides) {
    for (int lang : {1, 2}) {
        SCOPED_TRACE(lang == 1 ? "English" : "Farsi");
        App::_I_().languages->language(lang);
        auto p = std::make_shared<ConfirmationPopup>("Sure?", "Quit");
        const auto ok = p->okButton()->getBounds(p.get());
        const auto cancel = p->cancelButton()->getBounds(p.get());
        // The middle is rounded down to a whole pixel. A width of 401 gives 200, so in English OK
        // ends at 190 and Cancel starts at 210.
        const float mid = std::floor(p->width() / 2);
        if (lang == 1) {
            EXPECT_FLOAT_EQ(ok.x + ok.width, mid - 10);
            EXPECT_FLOAT_EQ(cancel.x, mid + 10);
        } else {
            EXPECT_FLOAT_EQ(ok.x, mid + 10);
            EXPECT_FLOAT_EQ(cancel.x + cancel.width, mid - 10);
        }
        EXPECT_FLOAT_EQ(ok.y, p->messageLabel()->y() + p->messageLabel()->height() + 20);
    }
}

TEST_F(CommonPopupsTest, DoubleTapOnOkStartsOneRemoval) {
    int taps = 0;
    // Declared first because the callback needs the popup it belongs to. It is captured by
    // reference and has its value long before a tap can run the callback; a captured copy would
    // still be null.
    std::shared_ptr<NotificationPopup> p;
    p = std::make_shared<NotificationPopup>("m", "t", [&] {
        ++taps;
        popups->removePopup(p);
    });
    popups->showPopupInstance(p);
    run(1);
    tap(*p->okButton());
    // Short enough for the second tap to come while the popup is still leaving, with OK already
    // disabled by the first.
    run(0.1);
    tap(*p->okButton());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(sounds->clicks, 1) << "the disabled button plays nothing either";
    run(1);
    EXPECT_TRUE(popups->stack().empty());
}

TEST_F(CommonPopupsTest, NotificationWithoutCallbackOnlyClicks) {
    auto p = std::make_shared<NotificationPopup>("m", "t");
    popups->showPopupInstance(p);
    run(1);
    tap(*p->okButton());
    run(1);
    EXPECT_EQ(sounds->clicks, 1);
    // Nothing but a callback takes the popup down after OK, so a caller who passes none has to
    // remove it.
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(p));
}

TEST_F(CommonPopupsTest, Shortcuts) {
    std::vector<std::string> heard;
    // quickAlert: onDone right after the tap, before the popup left.
    std::shared_ptr<NotificationPopup> alert;
    // The reference to alert is read at the tap, when the call has returned and assigned it.
    alert = popups->quickAlertPopup("m", "t", [&] {
        heard.push_back(popups->isPopupInstanceDisplayed(alert) ? "done while shown" : "done after");
    });
    run(1);
    tap(*alert->okButton());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "done while shown");
    run(1);
    EXPECT_TRUE(popups->stack().empty());

    // quickConfirm: the back key answers like Cancel, once the entry is over.
    heard.clear();
    auto confirm = popups->quickConfirmPopup("m", "t", [&] { heard.push_back("yes"); }, [&] { heard.push_back("no"); });
    back();
    EXPECT_TRUE(heard.empty());
    run(1);
    back();
    EXPECT_EQ(heard, std::vector<std::string>{"no"});
    run(1);
    EXPECT_TRUE(popups->stack().empty());

    // quickAlert's back key: the base contract, onDone does not run.
    int done = 0;
    popups->quickAlertPopup("m", "t", [&] { ++done; });
    run(1);
    back();
    run(1);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(popups->stack().empty());
}

TEST_F(CommonPopupsTest, RemoveWithScreenGoesBackWithoutOfferingToQuit) {
    auto p = std::make_shared<ConfirmationPopup>("m", "t");
    p->removeWithScreen = true;
    popups->showPopupInstance(p);
    run(1);
    back();
    run(1);
    // The second after the back key would be enough for a quit confirmation to reach the stack
    // too, so an empty stack rules out both popups.
    EXPECT_TRUE(popups->stack().empty());
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(popups->stack().empty()) << "no quit confirmation was shown";
}

TEST_F(CommonPopupsTest, TextPopupScrollsLongTextsAndHangsItsCloseOverTheTrailingCorner) {
    for (int lang : {1, 2}) {
        SCOPED_TRACE(lang == 1 ? "English" : "Farsi");
        App::_I_().languages->language(lang);
        auto shortText = std::make_shared<TextPopup>("A few\nlines");
        EXPECT_FLOAT_EQ(shortText->width(), 1100);
        EXPECT_FLOAT_EQ(shortText->height(), 600);
        // The room for the text is 80 less than the popup each way: 520 of the 600 height and 1020
        // of the 1100 width. Beyond 520 the text has to scroll.
        EXPECT_LT(shortText->text()->height(), 520);
        EXPECT_FLOAT_EQ(shortText->scroller()->verticalScrollPosition(), 0);
        auto longText = std::make_shared<TextPopup>(words(3000));
        EXPECT_GT(longText->text()->height(), 520);
        EXPECT_FLOAT_EQ(longText->text()->width(), 1020);
        // A quarter of the button's width hangs outside the popup. For a button 40 wide, its right
        // edge is at 1110 in English and its left edge at -10 in Farsi.
        const auto b = shortText->closeButton()->getBounds(shortText.get());
        if (lang == 1) {
            EXPECT_FLOAT_EQ(b.x + b.width, 1100 + b.width / 4);
        } else {
            EXPECT_FLOAT_EQ(b.x, -b.width / 4);
        }
    }
    auto p = std::make_shared<TextPopup>("text");
    popups->showPopupInstance(p);
    run(1);
    tap(*p->closeButton());
    run(1);
    EXPECT_TRUE(popups->stack().empty());
}

} // namespace
