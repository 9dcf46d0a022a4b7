/*
 * Exercises the small controls one by one: labels, buttons, radios, input fields, rows, counters,
 * price tags, the busy dots and the logo. Many checks run once per language, because a control
 * takes its alignment and leading side from the language that is current when it is built; the
 * language is therefore set before the control is created. Counters are driven by events from the
 * user's record and the shared event bus, and must stop listening once disposed. Animated parts
 * are read at chosen moments by stepping the clock.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "data/model/UserDataModel.h"
#include "data/user/EnergyEvents.h"
#include "data/user/RestoreEnergyManager.h"
#include "data/user/UserDataContext.h"
#include "ui/UITheme.h"
#include "ui/component/Energy.h"
#include "ui/component/Gold.h"
#include "ui/component/GoldComponent.h"
#include "ui/component/IngameMenuRow.h"
#include "ui/component/Logo.h"
#include "ui/component/MainMenuButton.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyRadio.h"
#include "ui/component/RechargeCostComponent.h"
#include "ui/component/TextInputComponent.h"
#include "ui/component/TinyLoadingIndicator.h"
#include "ui/component/BaseSettingsRow.h"
#include "ui/component/UIImages.h"

namespace {

class ControlsTest : public UiTest {
protected:
    // Sends a single phase to the centre of the object, so a test can look at the state between
    // finger down and finger up. The bounds are read anew at each call, so an object that moved or
    // grew is still hit in its middle.
    void touch(platform::DisplayObject& o, platform::TouchPhase phase) {
        const auto b = o.getBounds(stage.get());
        stage->injectTouch(phase, 0, b.x + b.width / 2, b.y + b.height / 2);
    }
};

TEST_F(ControlsTest, LabelsAlignByTheLanguageTheyWereMadeIn) {
    auto en = MyLabel::create("x");
    // The renderer is asked for while English is still on. Its left alignment further down then
    // shows that the switch to Farsi leaves an existing label alone.
    en->textRenderer();
    setFarsi();
    auto fa = MyLabel::create("x");
    EXPECT_EQ(en->textRenderer()->align(), platform::TextAlign::Left);
    EXPECT_EQ(fa->textRenderer()->align(), platform::TextAlign::Right);
    // An alignment set by hand wins over the one that came from the language.
    fa->textHorizontalAlign("center");
    EXPECT_EQ(fa->textRenderer()->align(), platform::TextAlign::Center);
    auto styled = MyLabel::create("x");
    styled->style(UITheme::TEXT_FORMAT_15);
    styled->validate();
    // The format's size of 15 is divided by 1.9, about 7.89. The cast rounds the expected double
    // the same way as the stored float.
    EXPECT_FLOAT_EQ(styled->textRenderer()->style().baselineFontSize, static_cast<float>(15 / 1.9));
    EXPECT_EQ(styled->textRenderer()->format(), UITheme::TEXT_FORMAT_15);
    // Taken after validate(), so the first layout is already counted. Both validate() and width()
    // follow the repeated text, as either could set off a pending layout.
    const int layouts = styled->textRenderer()->layoutCount();
    styled->setText("x");
    styled->validate();
    (void)styled->width();
    EXPECT_EQ(styled->textRenderer()->layoutCount(), layouts) << "the same text again lays nothing out";
}

TEST_F(ControlsTest, ClickSoundPlaysOncePerLiftedTap) {
    auto label = MyLabel::create("Tap me");
    screenLayer->addChild(label);
    label->validate();
    label->enableClickSound(true);
    // Enabling twice must not listen twice, or one tap would click two times.
    label->enableClickSound(true);
    touch(*label, platform::TouchPhase::Began);
    EXPECT_EQ(sounds->clicks, 0) << "nothing while the finger is down";
    touch(*label, platform::TouchPhase::Ended);
    EXPECT_EQ(sounds->clicks, 1);
    label->enableClickSound(false);
    tap(*label);
    EXPECT_EQ(sounds->clicks, 1);

    auto gold = Gold::create("10");
    screenLayer->addChild(gold);
    gold->enableClickSound(true);
    gold->enableClickSound(true);
    // The tap lands on the icon, a child, and still clicks for the whole counter. The count goes
    // from 1 to 2 although the sound was enabled twice here as well.
    tap(*gold->icon());
    EXPECT_EQ(sounds->clicks, 2);

    auto button = MyTextureButton::fromName("ok-btn");
    screenLayer->addChild(button);
    // Both callbacks draw from one counter, so 0 for the sound and 1 for the handler prove the
    // order: the sound comes before the handler runs. On the disabled button neither may draw a
    // number.
    int order = 0, soundAt = -1, handlerAt = -1;
    button->clickSoundReference([&] { soundAt = order++; });
    button->addEventListener(platform::Button::TRIGGERED, [&](platform::Event&) { handlerAt = order++; });
    tap(*button);
    EXPECT_EQ(soundAt, 0);
    EXPECT_EQ(handlerAt, 1);
    button->setEnabled(false);
    tap(*button);
    EXPECT_EQ(order, 2) << "a disabled button plays nothing";
}

TEST_F(ControlsTest, RadioLabelsUseTheRadioFormatOnTheLeadingSide) {
    for (int lang : {1, 2}) {
        App::_I_().languages->language(lang);
        auto r = MyRadio::create();
        r->setLabel("High");
        r->validate();
        EXPECT_EQ(r->labelRenderer()->format(), UITheme::TEXT_FORMAT_25);
        EXPECT_FLOAT_EQ(r->labelRenderer()->style().baselineFontSize, static_cast<float>(25 / 1.9));
        EXPECT_EQ(r->labelRenderer()->align(), lang == 1 ? platform::TextAlign::Left : platform::TextAlign::Right);
    }
}

TEST_F(ControlsTest, MainMenuButtonKeepsItsUpTextureSize) {
    auto b = MainMenuButton::create(UIImages::texture("ok-btn"));
    screenLayer->addChild(b);
    const float w = b->width(), h = b->height();
    // The finger stays down for the rest of the test. Pressed and scaled by 1.3, the button must
    // still report its size at rest, so that a layout reading it does not shift.
    touch(*b, platform::TouchPhase::Began);
    b->setScale(1.3f);
    EXPECT_FLOAT_EQ(b->width(), w);
    EXPECT_FLOAT_EQ(b->height(), h);
}

TEST_F(ControlsTest, InputFieldLaysOutForBothDirectionsAndShowsErrors) {
    for (int lang : {1, 2}) {
        SCOPED_TRACE(lang == 1 ? "English" : "Farsi");
        App::_I_().languages->language(lang);
        auto f = TextInputComponent::create("Username", "username-icon", "4 to 12 letters");
        const auto icon = f->icon()->getBounds(f.get());
        const auto line = f->hintLine();
        if (lang == 1) {
            // The icon keeps 12 from the leading edge of the 690 wide field: its left edge is at
            // 12 in English, its right edge at 678 in Farsi. The hint goes to the opposite,
            // trailing side.
            EXPECT_FLOAT_EQ(icon.x, 12);
            EXPECT_EQ(line->textRenderer()->align(), platform::TextAlign::Right);
        } else {
            EXPECT_FLOAT_EQ(icon.x + icon.width, 690 - 12);
            EXPECT_EQ(line->textRenderer()->align(), platform::TextAlign::Left);
        }
        EXPECT_FLOAT_EQ(icon.y, 12);
        EXPECT_FLOAT_EQ(f->height(), 75);
        // An error borrows the hint's line: it replaces text and format, tints frame and icon, and
        // moves to the leading side. The field has to remember the hint, because removeError()
        // brings it back without being told the text.
        f->setError("Too short");
        EXPECT_EQ(line->text(), "Too short");
        EXPECT_EQ(line->textFormat(), UITheme::TEXT_FORMAT_ERROR);
        EXPECT_EQ(f->frame()->tint(), 0xFF0018u);
        EXPECT_EQ(f->icon()->tint(), 0xFF0018u);
        EXPECT_EQ(line->textRenderer()->align(), lang == 1 ? platform::TextAlign::Left : platform::TextAlign::Right);
        f->removeError();
        EXPECT_EQ(line->text(), "4 to 12 letters");
        EXPECT_EQ(line->textFormat(), UITheme::TEXT_FORMAT_15);
        EXPECT_EQ(f->frame()->tint(), 0xFFFFFFu);
        const int layouts = f->layoutCount();
        f->setWidth(690);
        EXPECT_EQ(f->layoutCount(), layouts);
        f->setWidth(600);
        EXPECT_FLOAT_EQ(f->hintLine()->width(), 586);
    }
    auto unlimited = TextInputComponent::create("p", "password-icon");
    unlimited->setText(std::string(300, 'a'));
    unlimited->updateMaxChars(4);
    EXPECT_EQ(unlimited->getText().size(), 300u) << "a later limit does not shorten the typed text";
}

TEST_F(ControlsTest, RowsPlaceTheirTexts) {
    auto row = IngameMenuRow::create();
    EXPECT_EQ(row->text()->text(), "0");
    EXPECT_FLOAT_EQ(row->width(), 350);
    row->updateText("Surrender");
    EXPECT_EQ(row->text()->text(), "Surrender");
    for (int lang : {1, 2}) {
        App::_I_().languages->language(lang);
        BaseSettingsRow settings("Sound");
        // Replacing the title before measuring shows that it is placed again. In Farsi a longer
        // text must grow to the left, keeping its right edge at 663.
        settings.setText("A longer title");
        const auto b = settings.title()->getBounds(&settings);
        if (lang == 1) EXPECT_FLOAT_EQ(b.x, 20);
        else EXPECT_FLOAT_EQ(b.x + b.width, 683 - 20);
    }
}

TEST_F(ControlsTest, CounterBumpsOnlyOnANewValue) {
    auto g = Gold::create("10");
    g->setValue("10");
    EXPECT_FLOAT_EQ(g->icon()->scaleX(), 1);
    g->setValue("20");
    EXPECT_FLOAT_EQ(g->icon()->scaleX(), 1.2f);
    // The second value comes 0.2 s into the first bump and starts again from 1.2. After 0.3 s
    // more, 0.5 s since the first value, the icon is still enlarged, so the end of the first bump
    // did not cut the second short. At 0.45 s it has settled.
    run(0.2);
    g->setValue("30");
    EXPECT_FLOAT_EQ(g->icon()->scaleX(), 1.2f);
    run(0.3);
    EXPECT_NE(g->icon()->scaleX(), 1);
    run(0.15);
    EXPECT_FLOAT_EQ(g->icon()->scaleX(), 1) << "settles 0.4 s after the second value";
    // The player's record drives it; an unchanged amount gives no bump.
    auto& user = *App::_I_().user->userData();
    user.gold = 30;
    user.dispatchEventWith(PublicUserDataModel::EVENT_CHANGE);
    EXPECT_FLOAT_EQ(g->icon()->scaleX(), 1);
    user.gold = 45;
    user.dispatchEventWith(PublicUserDataModel::EVENT_CHANGE);
    EXPECT_EQ(g->txt()->text(), "45");
    // Disposing ends the link to the user's record, so the later change to 50 leaves the text at
    // 45.
    g->dispose();
    user.gold = 50;
    user.dispatchEventWith(PublicUserDataModel::EVENT_CHANGE);
    EXPECT_EQ(g->txt()->text(), "45");
}

TEST_F(ControlsTest, EnergyLineFollowsThePhase) {
    // A fixed wall clock keeps the countdown text independent of real time. The setting is static
    // and outlives the test, so the last line puts it back with nullptr.
    RestoreEnergyManager::setWallClock([] { return 1.0e12; });
    auto& events = *App::_I_().events;
    auto e = Energy::create("5");
    EXPECT_FALSE(e->line()) << "no countdown text: no line";
    events.dispatchEventWith(EnergyEvents::ON_FREE_ENERGY_TIMER, 0);
    events.dispatchEventWith(EnergyEvents::ON_FREE_ENERGY_TIMER, 1);
    EXPECT_FALSE(e->line()) << "a phase without a countdown text adds nothing";
    // The countdown starts: its phase-1 notice brings the line, once.
    App::_I_().user->updateFromVO(nlohmann::json{{"fet", 300}});
    ASSERT_TRUE(App::_I_().user->energyRestoreTime());
    // Built while a countdown runs: the line is there at once.
    auto fresh = Energy::create("5");
    ASSERT_TRUE(fresh->line());
    EXPECT_NE(fresh->line()->label()->text().find(*App::_I_().user->energyRestoreTime()), std::string::npos);
    ASSERT_TRUE(e->line());
    // Kept to compare the pointers after the next phase notice: the existing line must be reused,
    // not rebuilt. It also lets the label be read after its owner is disposed.
    auto first = e->line();
    events.dispatchEventWith(EnergyEvents::ON_FREE_ENERGY_TIMER, 2);
    EXPECT_EQ(e->line(), first);
    EXPECT_FLOAT_EQ(first->x(), 10);
    EXPECT_FLOAT_EQ(first->y(), 70);
    events.dispatchEventWith(EnergyEvents::RESTORE_ENERGY_TIME_LEFT, std::string("0:04:59"));
    EXPECT_EQ(first->label()->text(), App::_I_().languages->STRINGS().freeEnergyTimerTitle + " 0:04:59");
    e->dispose();
    events.dispatchEventWith(EnergyEvents::RESTORE_ENERGY_TIME_LEFT, std::string("0:04:58"));
    EXPECT_EQ(first->label()->text(), App::_I_().languages->STRINGS().freeEnergyTimerTitle + " 0:04:59");
    RestoreEnergyManager::setWallClock(nullptr);
}

TEST_F(ControlsTest, PriceTagsGrowWithTheirValue) {
    RechargeCostComponent cost("Cost", UITheme::TEXT_FORMAT_18);
    cost.value("5");
    const float w = cost.width(), vw = cost.valueLabel()->width();
    cost.value("5000");
    // The whole tag grows by exactly what the value label gained, so title, icon and gaps keep
    // their sizes.
    EXPECT_FLOAT_EQ(cost.width() - w, cost.valueLabel()->width() - vw);
    // The value stands last, after title and icon, with 10 for the gaps.
    EXPECT_FLOAT_EQ(cost.valueLabel()->x(), cost.titleLabel()->width() + cost.icon()->width() + 10);
    GoldComponent gold;
    gold.value("12");
    EXPECT_FLOAT_EQ(gold.width(), gold.icon()->width() + 5 + gold.text()->width());
    EXPECT_FLOAT_EQ(gold.text()->x(), 21);
}

TEST_F(ControlsTest, BusyDotsAndLogo) {
    auto tiny = TinyLoadingIndicator::create(420, 50);
    // The dots sit in the middle of the given area: half of 420 and half of 50.
    EXPECT_FLOAT_EQ(tiny->dots()->x(), 210);
    EXPECT_FLOAT_EQ(tiny->dots()->y(), 25);
    run(0.1);
    // Both dots pass 7.5 at this moment but in opposite directions: 0.1 s later one is at 15 and
    // the other at 0. Checking only here could not tell them apart.
    EXPECT_NEAR(tiny->dot(0)->y(), 7.5, 0.3);
    EXPECT_NEAR(tiny->dot(1)->y(), 7.5, 0.3);
    run(0.1);
    EXPECT_NEAR(tiny->dot(0)->y(), 15, 0.01);
    EXPECT_NEAR(tiny->dot(1)->y(), 0, 0.01);
    tiny->dispose();

    auto logo = Logo::create();
    run(1);
    EXPECT_FLOAT_EQ(logo->logo()->alpha(), 1);
    int done = 0;
    // With a wait of 0 the fade starts at once and the shines are hidden straight away. The
    // callback comes only at the end of the fade, between 0.9 and 1.1 s after the call.
    logo->animate(0, [&] { ++done; });
    EXPECT_FLOAT_EQ(logo->shine(0)->alpha(), 0);
    EXPECT_FLOAT_EQ(logo->shine(1)->alpha(), 0);
    run(0.9);
    EXPECT_EQ(done, 0);
    run(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(logo->logo()->alpha(), 0);
}

TEST_F(ControlsTest, ALogoAskedToFadeOutWhileFadingInFirstReachesFullAlpha) {
    auto logo = Logo::create();
    run(0.1);
    int done = 0;
    // The wait counts from this call. The logo is full by 0.9 s, is held until 3.4 s, then fades
    // over 1 s: at 3.9 s alpha is 0.5, and by 4.45 s it is 0 and the callback has run.
    logo->animate(3.4, [&] { ++done; });
    run(0.9);
    EXPECT_FLOAT_EQ(logo->logo()->alpha(), 1);
    run(2.5);
    EXPECT_FLOAT_EQ(logo->logo()->alpha(), 1) << "held until the wait is over";
    run(0.5);
    EXPECT_NEAR(logo->logo()->alpha(), 0.5, 0.02);
    run(0.55);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(logo->logo()->alpha(), 0);
}

} // namespace
