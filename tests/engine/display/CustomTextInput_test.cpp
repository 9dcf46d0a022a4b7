#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/display/CustomTextInput.h"
#include "engine/display/MyTextFieldTextEditor.h"
#include "platform/controls/Theme.h"
#include "platform/display/Stage.h"
#include "ui/UITheme.h"

using namespace platform;

namespace {

const char* SALAM = "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85";

class CustomTextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        CustomTextInput::forgetViewer();
        auto theme = std::make_shared<Theme>();
        theme->setTextEditorFactory([] { return std::make_shared<MyTextFieldTextEditor>(); });
        Theme::install(theme);
        stage = Stage::create(1280, 720);
    }
    void TearDown() override {
        if (TextInput* f = TextInput::focused()) f->clearFocus();
        Theme::reset();
        CustomTextInput::forgetViewer();
    }
    std::shared_ptr<CustomTextInput> field(float y = 0, float width = 300) {
        auto f = CustomTextInput::create();
        f->setY(y);
        stage->addChild(f);
        f->setWidth(width);
        f->style(TextFormat(30, 0xffffff));
        f->validate();
        return f;
    }
    static void type(CustomTextInput& f, const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        f.input()->handleSdlEvent(e);
    }
    std::shared_ptr<Stage> stage;
};

} // namespace

TEST_F(CustomTextInputTest, EditorIsInvisibleButTakesInput) {
    auto f = field();
    f->input()->validate();
    EXPECT_FLOAT_EQ(f->input()->alpha(), 0);
    EXPECT_FLOAT_EQ(f->input()->editor()->alpha(), 0);
    EXPECT_FALSE(f->label()->touchable());
    EXPECT_FALSE(f->promptLabel()->touchable());
    f->input()->setFocus();
    type(*f, "hello");
    EXPECT_EQ(f->text(), "hello");
    EXPECT_EQ(f->label()->text(), "hello");
}

TEST_F(CustomTextInputTest, KeySensitiveDirectionFollowsTheFirstCharacter) {
    auto f = field();
    f->isKeySensitive(true);
    f->input()->setFocus();
    int changes = 0;
    f->addEventListener("change", [&](Event&) { ++changes; });
    type(*f, SALAM);
    EXPECT_TRUE(f->isTxtRtl());
    f->input()->pressBackspace();
    f->input()->pressBackspace();
    f->input()->pressBackspace();
    f->input()->pressBackspace();
    EXPECT_EQ(f->text(), "");
    EXPECT_TRUE(f->isTxtRtl());  // the last direction stays once cleared
    type(*f, "9 lives");
    EXPECT_FALSE(f->isTxtRtl());
    EXPECT_EQ(changes, 6);
    // Not key-sensitive: no test at all; "right" lays out right to left whatever is typed.
    auto g = field(100);
    g->textHorizontalAlign("right");
    g->text(std::string("abc"));
    EXPECT_FALSE(g->isTxtRtl());
    EXPECT_TRUE(g->isRtl());
    g->label()->validate();
    EXPECT_FLOAT_EQ(g->label()->x(), 300 - g->label()->width());
    g->textHorizontalAlign("center");
    EXPECT_FALSE(g->isRtl());
}

TEST_F(CustomTextInputTest, DirectionTestRanges) {
    const std::pair<char32_t, bool> cases[] = {
        {0x058F, false}, {0x0590, true}, {0x06FF, true}, {0x0700, false}, {0x0750, true}, {0x077F, true},
        {0x0780, false}, {0x08A0, true}, {0x08FF, true}, {0xFB1C, false}, {0xFB1D, true}, {0xFE00, true},
        {0xFE6F, true},  {0xFEFF, true}, {0xFF00, false}, {U'a', false}, {U'1', false},
    };
    for (const auto& [c, rtl] : cases) EXPECT_EQ(CustomTextInput::isRtlCharacter(c), rtl) << std::hex << int(c);
}

TEST_F(CustomTextInputTest, PasswordShowsOneStarPerCharacterInLabelAndViewer) {
    auto f = field(500);
    f->displayAsPassword(true);
    f->input()->setFocus();
    type(*f, "ab\xd8\xb3" "cd");
    EXPECT_EQ(f->label()->text(), "*****");
    EXPECT_EQ(CustomTextInput::current_input_viewer_text->text(), "*****");
    EXPECT_EQ(f->text(), "ab\xd8\xb3" "cd");
    // Turning the mode off shows the text itself.
    f->displayAsPassword(false);
    EXPECT_EQ(f->label()->text(), "ab\xd8\xb3" "cd");
}

TEST_F(CustomTextInputTest, LongTextShowsItsEndInItsDirection) {
    auto f = field(0, 120);
    f->text(std::string("a rather long line of text"));
    ASSERT_GT(f->label()->width(), 120);
    EXPECT_FLOAT_EQ(f->label()->x(), 120 - f->label()->width());  // left to right: the right end
    EXPECT_FLOAT_EQ(f->labelMask()->quadHeight(), f->label()->height());
    EXPECT_FLOAT_EQ(f->width(), f->label()->width());
    f->textHorizontalAlign("right");
    f->text(std::string("a rather long line of text!"));
    EXPECT_FLOAT_EQ(f->label()->x(), 0);  // right to left: the left end
    // Short texts: flush left, or flush right for right to left.
    f->text(std::string("ab"));
    EXPECT_FLOAT_EQ(f->label()->x(), 120 - f->label()->width());
    f->textHorizontalAlign("left");
    f->text(std::string("abc"));
    EXPECT_FLOAT_EQ(f->label()->x(), 0);
    // Labels sit on their vertical centre, both at half the taller height.
    EXPECT_FLOAT_EQ(f->label()->pivotY(), f->label()->height() / 2);
    EXPECT_FLOAT_EQ(f->label()->y(), std::floor(std::max(f->label()->height(), f->promptLabel()->height()) / 2));
}

TEST_F(CustomTextInputTest, ViewerOpensOnlyBelowTheMiddleAndStartsEmpty) {
    auto upper = field(360);  // exactly at half the stage height
    auto lower = field(361);
    ASSERT_NE(CustomTextInput::current_input_viewer, nullptr);
    EXPECT_EQ(CustomTextInput::current_input_viewer->parent(), stage.get());
    EXPECT_FLOAT_EQ(CustomTextInput::current_input_viewer_quad->quadHeight(), 360);
    upper->input()->setFocus();
    EXPECT_FALSE(CustomTextInput::current_input_viewer->visible());
    type(*upper, "typed above");
    // The viewer's text follows every edit, shown or not.
    EXPECT_EQ(CustomTextInput::current_input_viewer_text->text(), "typed above");
    lower->text(std::string("already here"));
    lower->input()->setFocus();
    EXPECT_TRUE(CustomTextInput::current_input_viewer->visible());
    EXPECT_EQ(CustomTextInput::current_input_viewer_text->text(), "");
    type(*lower, "!");
    EXPECT_EQ(CustomTextInput::current_input_viewer_text->text(), "already here!");
    // A touch on the viewer ends the editing and hides it.
    int outs = 0;
    lower->addEventListener("focusOut", [&](Event&) { ++outs; });
    stage->injectTouch(TouchPhase::Began, 1, 640, 100);
    stage->injectTouch(TouchPhase::Ended, 1, 640, 100);
    EXPECT_FALSE(lower->input()->hasFocus());
    EXPECT_FALSE(CustomTextInput::current_input_viewer->visible());
    EXPECT_EQ(outs, 1);
    // A field that leaves the stage while edited (its popup closed) ends the
    // editing: the viewer hides and later keystrokes go nowhere.
    lower->input()->setFocus();
    ASSERT_TRUE(CustomTextInput::current_input_viewer->visible());
    lower->removeFromParent();
    EXPECT_FALSE(lower->input()->hasFocus());
    EXPECT_FALSE(CustomTextInput::current_input_viewer->visible());
    EXPECT_EQ(outs, 2);
    type(*lower, "?");
    EXPECT_EQ(lower->text(), "already here!");
}

TEST_F(CustomTextInputTest, PromptHidesAtFocusAndFollowsTheText) {
    auto f = field();
    f->prompt("Your text here");
    f->text(std::string(""));
    EXPECT_TRUE(f->promptLabel()->visible());
    f->input()->setFocus();
    EXPECT_FALSE(f->promptLabel()->visible());  // even though the field is empty
    type(*f, "x");
    EXPECT_FALSE(f->promptLabel()->visible());
    f->input()->pressBackspace();
    EXPECT_TRUE(f->promptLabel()->visible());
    f->input()->clearFocus();
    EXPECT_TRUE(f->promptLabel()->visible());
    f->text(std::string("set"));
    EXPECT_FALSE(f->promptLabel()->visible());
    // A null text shows the prompt and leaves the label as it was.
    f->text(std::nullopt);
    EXPECT_TRUE(f->promptLabel()->visible());
    EXPECT_EQ(f->label()->text(), "set");
    // maxChars and restrict reach the input.
    f->maxChars(20);
    f->restrict("A-Za-z0-9");
    EXPECT_EQ(f->input()->maxChars(), 20);
    EXPECT_EQ(f->input()->restrict(), std::optional<std::string>("A-Za-z0-9"));
}

// The field is made of the toolkit's controls: its formats reach the labels'
// renderers with the toolkit's baseline size, and under the game's own theme
// the editing field's editor is the transparent one.
TEST_F(CustomTextInputTest, BuiltFromTheToolkitControlsUnderTheGameTheme) {
    UITheme::install();
    auto f = CustomTextInput::create();
    stage->addChild(f);
    f->setWidth(300);
    f->style(UITheme::TEXT_FORMAT_25);
    f->promptStyle(UITheme::TEXT_FORMAT_15);
    f->prompt("name");
    f->validate();
    EXPECT_EQ(f->label()->textRenderer()->format(), UITheme::TEXT_FORMAT_25);
    EXPECT_FLOAT_EQ(f->label()->textRenderer()->style().baselineFontSize, static_cast<float>(25 / 1.9));
    EXPECT_EQ(f->promptLabel()->textRenderer()->format(), UITheme::TEXT_FORMAT_15);
    EXPECT_FLOAT_EQ(f->promptLabel()->textRenderer()->style().baselineFontSize, static_cast<float>(15 / 1.9));
    ASSERT_NE(f->input()->editor(), nullptr);
    EXPECT_NE(dynamic_cast<MyTextFieldTextEditor*>(f->input()->editor().get()), nullptr);
    EXPECT_FLOAT_EQ(f->input()->editor()->alpha(), 0);
}
