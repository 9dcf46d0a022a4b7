#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "platform/controls/Radio.h"
#include "platform/controls/TextInput.h"
#include "platform/controls/TextRestrict.h"
#include "platform/controls/Theme.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/controls/ToggleSwitch.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

void tap(Stage& stage, float x, float y) {
    stage.injectTouch(TouchPhase::Began, 1, x, y);
    stage.injectTouch(TouchPhase::Ended, 1, x, y);
}

SDL_Event textEvent(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

SDL_Event keyEvent(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

} // namespace

TEST(TextRestrict, RangesSinglesAndEscapes) {
    struct Case {
        const char* pattern;
        const char32_t* accepted;
        const char32_t* refused;
    };
    const Case cases[] = {
        {"A-Za-z0-9", U"aZ09", U" -_\u0633"},
        {"0-9\\+ ", U"5+ ", U"-a"},
        {"a\\-z", U"a-z", U"bm"},     // escaped hyphen: three single characters
        {"\\\\x", U"\\x", U"y"},      // escaped backslash
        {"-a", U"-a", U"b"},          // a hyphen at the start stands for itself
        {"\u0600-\u06FF-", U"\u0633\u06CC-", U"a"},  // Persian letters (UTF-8 pattern) and a trailing hyphen
    };
    for (const Case& c : cases) {
        TextRestrict r(c.pattern);
        for (const char32_t* p = c.accepted; *p; ++p) EXPECT_TRUE(r.accepts(*p)) << c.pattern << " " << int(*p);
        for (const char32_t* p = c.refused; *p; ++p) EXPECT_FALSE(r.accepts(*p)) << c.pattern << " " << int(*p);
    }
    EXPECT_TRUE(TextRestrict::fromOptional(std::nullopt).accepts(U'\u0633'));
}

TEST(TextInput, RestrictionLimitAndMasking) {
    auto stage = Stage::create(800, 600);
    auto input = TextInput::create();
    input->setWidth(300);
    stage->addChild(input);
    input->setRestrict("A-Za-z0-9");
    input->setMaxChars(6);
    int changes = 0;
    input->addEventListener("change", [&](Event&) { ++changes; });

    // Keystrokes reach only the focused input.
    input->handleSdlEvent(textEvent("abc"));
    EXPECT_EQ(input->text(), "");
    tap(*stage, 10, input->height() / 2);
    ASSERT_TRUE(input->hasFocus());
    input->handleSdlEvent(textEvent("ab c-d!"));
    EXPECT_EQ(input->text(), "abcd");
    input->handleSdlEvent(textEvent("efgh"));  // only two more fit
    EXPECT_EQ(input->text(), "abcdef");
    input->handleSdlEvent(keyEvent(SDLK_BACKSPACE));
    EXPECT_EQ(input->text(), "abcde");
    EXPECT_EQ(changes, 3);

    input->setDisplayAsPassword(true);
    EXPECT_EQ(input->editor()->displayedText(), "*****");
    EXPECT_EQ(input->editor()->textField()->text(), "*****");
    EXPECT_EQ(input->text(), "abcde");

    // No limit, no restriction: a surrogate pair counts two toward the limit.
    input->setRestrict(std::nullopt);
    input->setMaxChars(7);
    input->handleSdlEvent(textEvent("\xF0\x9F\x98\x80" "\xF0\x9F\x98\x80"));  // two emoji, four units
    EXPECT_EQ(input->text(), "abcde\xF0\x9F\x98\x80");
    input->setMaxChars(0);
    input->handleSdlEvent(textEvent("\xd8\xb3\n\xd9\x84"));  // line breaks are never taken
    EXPECT_EQ(input->text(), "abcde\xF0\x9F\x98\x80\xd8\xb3\xd9\x84");
}

TEST(TextInput, FocusMovesAndEnds) {
    auto stage = Stage::create(800, 600);
    auto a = TextInput::create();
    auto b = TextInput::create();
    a->setWidth(300);
    b->setWidth(300);
    b->setY(200);
    a->setPrompt("Name");
    stage->addChild(a);
    stage->addChild(b);
    std::string log;
    a->addEventListener("focusIn", [&](Event&) { log += "a+"; });
    a->addEventListener("focusOut", [&](Event&) { log += "a-"; });
    b->addEventListener("focusIn", [&](Event&) { log += "b+"; });
    a->validate();
    EXPECT_TRUE(a->promptLabel()->visible());
    tap(*stage, 10, 10);
    EXPECT_TRUE(a->hasFocus());
    a->validate();
    EXPECT_FALSE(a->promptLabel()->visible());
    tap(*stage, 10, 210);
    EXPECT_TRUE(b->hasFocus());
    tap(*stage, 700, 500);  // empty stage
    EXPECT_EQ(TextInput::focused(), nullptr);
    EXPECT_EQ(log, "a+a-b+");
    a->validate();
    EXPECT_TRUE(a->promptLabel()->visible());
    // An input nobody can see still takes taps and keys.
    a->setAlpha(0);
    tap(*stage, 10, 10);
    EXPECT_TRUE(a->hasFocus());
    a->clearFocus();
    EXPECT_FALSE(a->hasFocus());
}

TEST(ToggleGroup, ExactlyOneRadioIsSelected) {
    auto stage = Stage::create(800, 600);
    auto group = ToggleGroup::create();
    std::vector<std::shared_ptr<Radio>> radios;
    for (int i = 0; i < 3; ++i) {
        auto r = Radio::create();
        r->setIcons(Quad::create(30, 30, 0x444444), Quad::create(30, 30, 0xffffff));
        r->setLabel("Option " + std::to_string(i));
        r->setY(i * 50.0f);
        r->setToggleGroup(group);
        stage->addChild(r);
        radios.push_back(r);
    }
    int changes = 0;
    group->addEventListener("change", [&](Event&) { ++changes; });
    EXPECT_EQ(group->selectedIndex(), -1);
    auto selected = [&] {
        int n = 0;
        for (auto& r : radios) n += r->isSelected();
        return n;
    };
    tap(*stage, 10, 60);
    EXPECT_EQ(group->selectedIndex(), 1);
    tap(*stage, 10, 60);  // tapping the selected one keeps it
    EXPECT_EQ(group->selectedIndex(), 1);
    tap(*stage, 80, 110);  // on the label, beside the icon
    EXPECT_EQ(group->selectedIndex(), 2);
    EXPECT_EQ(selected(), 1);
    radios[0]->setSelected(true);
    EXPECT_EQ(group->selectedIndex(), 0);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(changes, 3);
    // The shown icon follows the selection.
    radios[0]->validate();
    radios[2]->validate();
    EXPECT_EQ(static_cast<Quad&>(*radios[0]->hitTest({15, 15})).color(), 0xffffffu);
    EXPECT_EQ(static_cast<Quad&>(*radios[2]->hitTest({15, 15})).color(), 0x444444u);
}

TEST(Button, TriggersOnACompletedTapOnly) {
    auto stage = Stage::create(800, 600);
    auto b = Button::create();
    b->setSkin(ButtonState::Up, Quad::create(200, 60, 0x0000ff));
    b->setSkin(ButtonState::Down, Quad::create(200, 60, 0x00ff00));
    b->setLabel("Play");
    stage->addChild(b);
    int triggered = 0;
    b->addEventListener(Button::TRIGGERED, [&](Event&) { ++triggered; });
    stage->injectTouch(TouchPhase::Began, 1, 100, 30);
    EXPECT_EQ(b->state(), ButtonState::Down);
    EXPECT_EQ(b->currentSkin(), b->skin(ButtonState::Down));
    stage->injectTouch(TouchPhase::Ended, 1, 100, 30);
    EXPECT_EQ(triggered, 1);
    // Slid off before lifting: no trigger.
    stage->injectTouch(TouchPhase::Began, 1, 100, 30);
    stage->injectTouch(TouchPhase::Moved, 1, 400, 300);
    EXPECT_EQ(b->state(), ButtonState::Up);
    stage->injectTouch(TouchPhase::Ended, 1, 400, 300);
    EXPECT_EQ(triggered, 1);
    // Turned on again while already on (a view refreshing its buttons) in
    // the middle of a tap: the tap still counts.
    stage->injectTouch(TouchPhase::Began, 1, 100, 30);
    b->setEnabled(true);
    EXPECT_EQ(b->state(), ButtonState::Down);
    stage->injectTouch(TouchPhase::Ended, 1, 100, 30);
    EXPECT_EQ(triggered, 2);
    b->setEnabled(false);
    tap(*stage, 100, 30);
    EXPECT_EQ(triggered, 2);
    EXPECT_EQ(b->state(), ButtonState::Disabled);
}

TEST(ToggleSwitch, TapFlipsIt) {
    auto stage = Stage::create(800, 600);
    auto s = ToggleSwitch::create();
    s->setTexts("ON", "OFF");
    stage->addChild(s);
    int changes = 0;
    s->addEventListener("change", [&](Event&) { ++changes; });
    tap(*stage, 20, 20);
    EXPECT_TRUE(s->isSelected());
    tap(*stage, 20, 20);
    EXPECT_FALSE(s->isSelected());
    EXPECT_EQ(changes, 2);
}

TEST(Theme, StylesEveryControlOfAKindAndMakesItsRenderers) {
    auto theme = std::make_shared<Theme>();
    int styled = 0;
    theme->setStyler("Label", [&](Control& c) {
        ++styled;
        static_cast<Label&>(c).setTextFormat(TextFormat(18, 0xffc000));
    });
    theme->setTextRendererFactory([] {
        auto t = TextField::create();
        t->setAlign(TextAlign::Right);
        return t;
    });
    Theme::install(theme);
    auto l = Label::create("x");
    l->validate();
    l->validate();
    EXPECT_EQ(styled, 1);
    EXPECT_EQ(l->textFormat().color, 0xffc000u);
    EXPECT_EQ(l->textAlign(), TextAlign::Right);
    Theme::reset();
    auto plain = Label::create("x");
    EXPECT_EQ(plain->textAlign(), TextAlign::Left);
}
