/*
 * Tests the driver that lets an outside process steer the running game with text commands.
 * Commands are appended to a file, the driver reads them on its next frame, acts on the display
 * tree or the popups, and prints its answers as lines starting with "drive:". Each test sends
 * lines through send() and compares the whole captured output, so a missing, extra or reordered
 * report fails. Actions that take longer, such as drags and waits, are spread over further frames,
 * which a test produces by sending an empty string. Game time moves separately, through run().
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestDriver.h"
#include "UiFixture.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/Runtime.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "engine/display/CustomTextInput.h"
#include "data/model/UserDataModel.h"
#include "data/user/UserDataContext.h"
#include "ui/component/MyTextureButton.h"
#include "ui/component/UIImages.h"
#include "ui/component/TextInputComponent.h"
#include "ui/popups/ChangeLanguagePopup.h"
#include "ui/popups/NotificationPopup.h"

namespace {

class TestDriverTest : public UiTest {
protected:
    void SetUp() override {
        // The base comes first because the driver below needs the stage it sets up.
        UiTest::SetUp();
        platform::RuntimeOptions o;
        o.headless = true;
        runtime = std::make_unique<platform::Runtime>(o);
        // The process id keeps test processes running side by side from writing to one another's
        // file.
        pipe = std::filesystem::path(TEST_OUTPUT_DIR) / ("driver-" + std::to_string(::getpid()));
        // Creates the file, or empties an old one, before the driver opens it. The temporary
        // stream closes at the end of the statement.
        std::ofstream(pipe, std::ios::trunc).flush();
        driver = std::make_unique<TestDriver>(*runtime, stage, pipe.string());
        ASSERT_TRUE(driver->ok());
    }
    void TearDown() override {
        // The driver was built on a reference to the runtime, so it must go first; the file is
        // removed once the driver is gone.
        driver.reset();
        runtime.reset();
        std::filesystem::remove(pipe);
        UiTest::TearDown();
    }
    // Appends commands to the pipe and runs one frame; answers what the driver reported.
    std::string send(const std::string& lines) {
        // The temporary stream is closed at the semicolon, which flushes the text to the file
        // before the frame below reads it. Appending leaves what the driver has already read in
        // place.
        std::ofstream(pipe, std::ios::app) << lines;
        ::testing::internal::CaptureStdout();
        // Exactly one frame, so a test can tell in which frame an answer came. An empty string
        // gives a frame without new input.
        driver->frame();
        return ::testing::internal::GetCapturedStdout();
    }
    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<TestDriver> driver;
    std::filesystem::path pipe;
};

TEST_F(TestDriverTest, DragsTheNamedObjectOneStepAFrameAndTellsWhereItIs) {
    auto pad = platform::Quad::create(100, 40, 0xffffff);
    pad->setName("pad");
    pad->setPosition(200, 100);
    screenLayer->addChild(pad);
    std::vector<std::pair<platform::TouchPhase, platform::Point>> seen;
    pad->addEventListener(platform::DisplayEvents::TOUCH, [&](platform::Event& e) {
        auto* te = platform::TouchEvent::from(e);
        // The listener may be called for touches that are not on the pad, for which getTouch gives
        // null; those are skipped.
        auto t = te ? te->getTouch(pad.get()) : nullptr;
        if (t) seen.push_back({t->phase, platform::Point{t->globalX, t->globalY}});
    });
    // The answer gives x, y, width and height, here a pad of 100 by 40 at 200, 100. Its middle,
    // 250, 120, is where the drag starts.
    EXPECT_EQ(send("where pad\n"), "drive: where pad 200 100 100 40\n");
    EXPECT_EQ(send("drag pad 0 50\n"), "");
    EXPECT_TRUE(seen.empty()) << "the finger goes down on the next frame";
    std::string reports;
    // Twelve frames make up the drag: a press at y 120, moves of 5 each, and the release. The
    // sixth touch is at 120 + 5 * 5 = 145, and the release is at 120 + 50 = 170 with x unchanged.
    for (int i = 0; i < 12; ++i) reports += send("");
    EXPECT_EQ(reports, "drive: dragged pad\n");
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen.front().first, platform::TouchPhase::Began);
    EXPECT_FLOAT_EQ(seen.front().second.y, 120);
    EXPECT_EQ(seen[5].first, platform::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(seen[5].second.y, 145);
    EXPECT_EQ(seen.back().first, platform::TouchPhase::Ended);
    EXPECT_FLOAT_EQ(seen.back().second.x, 250);
    EXPECT_FLOAT_EQ(seen.back().second.y, 170);
    // The frame that reads the command is not counted: the answer comes on the third frame after
    // it.
    EXPECT_EQ(send("wait frames 3\n"), "");
    EXPECT_EQ(send(""), "");
    EXPECT_EQ(send(""), "");
    EXPECT_EQ(send(""), "drive: waited 3 frames\n");
    EXPECT_EQ(send(""), "");
    EXPECT_EQ(send("wait frames none\n"), "drive: error wait frames needs a count\n");
    // Two commands in one frame are both carried out, in order, and an error in the first does not
    // stop the second.
    EXPECT_EQ(send("drag pad 5\nwhere nothing\n"), "drive: error drag needs a name and a movement\ndrive: error no nothing\n");
}

TEST_F(TestDriverTest, TapsTheNamedObjectAndReportsUnknownNamesAndCommands) {
    auto button = MyTextureButton::fromName("ok-btn");
    button->setName("okButton");
    button->setX(300);
    button->setY(200);
    screenLayer->addChild(button);
    int taps = 0;
    button->addEventListener(platform::Button::TRIGGERED, [&](platform::Event&) { ++taps; });
    // Press and release both happen within the one frame, so the button has triggered by the time
    // send() returns.
    EXPECT_EQ(send("tap okButton\n"), "drive: tapped okButton\n");
    EXPECT_EQ(taps, 1);
    // A hidden object is treated as if it were not there, so the driver can't press what a player
    // couldn't see.
    button->setVisible(false);
    EXPECT_EQ(send("tap okButton\n"), "drive: error no okButton\n");
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(send("fly away\nwait nowhere X\n"),
              "drive: error unknown command fly\ndrive: error wait needs screen, popup, object or text and a name\n");
    // A command split across two frames runs once it is whole.
    EXPECT_EQ(send("ba"), "");
    int backs = 0;
    // Replaces the runtime's handler with a counter, which shows that the command goes through the
    // same handler that the runtime's back key uses.
    runtime->setBackKeyHandler([&] { ++backs; });
    EXPECT_EQ(send("ck\n"), "drive: back\n");
    EXPECT_EQ(backs, 1);
}

TEST_F(TestDriverTest, ReportsEachPopupAndAnswersAWaitOnceThePopupShows) {
    // Nothing matches yet, so the wait stays open silently and is answered in a later frame.
    EXPECT_EQ(send("wait popup NotificationPopup\n"), "");
    popups->showNotification("message", "title", nullptr);
    run(1);
    // The popup's own report comes before the answer to the wait, within the same frame.
    EXPECT_EQ(send(""), "drive: popup NotificationPopup\ndrive: found popup NotificationPopup\n");
    // Reported once while it stands.
    EXPECT_EQ(send(""), "");
    // The popup already stands, so a new wait is answered at once, while the report of its
    // appearance is not repeated.
    EXPECT_EQ(send("wait popup NotificationPopup\n"), "drive: found popup NotificationPopup\n");
}

TEST_F(TestDriverTest, ReportsEveryScreenChangeAndNamesClassesWithoutNamespaces) {
    ::testing::internal::CaptureStdout();
    // No driver frame runs here: the driver prints from its event listener, at the moment the
    // event is sent. That is why the output is captured by hand and not through send().
    App::_I_().events->dispatchEventWith(App::SCREEN_CHANGED);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "drive: screenChanged\n");
    // Stage is declared in the platform namespace, and the prefix is dropped so that commands and
    // reports can use short names.
    EXPECT_EQ(TestDriver::className(*stage), "Stage");
    EXPECT_EQ(send("quit\n"), "drive: quit\n");
    EXPECT_TRUE(runtime->quitRequested());
}

} // namespace

namespace {

TEST_F(TestDriverTest, OpensTheLanguagePopupByNameAndRefusesOthers) {
    // The confirmation and the report of the new popup come in one frame, in this order.
    EXPECT_EQ(send("popup ChangeLanguagePopup\n"),
              "drive: opened popup ChangeLanguagePopup\ndrive: popup ChangeLanguagePopup\n");
    EXPECT_TRUE(popups->isPopupInstanceOfClassDisplayed<ChangeLanguagePopup>());
    // Only names the driver knows how to open are accepted; others are answered with an error and
    // open nothing.
    EXPECT_EQ(send("popup SettingsPopup\n"), "drive: error no popup SettingsPopup\n");
}

} // namespace

namespace {

TEST_F(TestDriverTest, TypesIntoANamedFieldAsTheKeyboardWould) {
    auto field = TextInputComponent::create("Username", "username-icon", {}, false, "A-Za-z0-9", 12);
    field->setName("usernameField");
    screenLayer->addChild(field);
    // Existing text, to show that typing replaces the content instead of adding to it.
    field->setText("old");
    EXPECT_EQ(send("wait object usernameField\n"), "drive: found object usernameField\n");
    // The first word names the field and the rest of the line is the text. The space and the
    // exclamation mark fall outside A-Za-z0-9, so "new name!" ends up as "newname".
    EXPECT_EQ(send("type usernameField new name!\n"), "drive: typed usernameField\n");
    EXPECT_EQ(field->getText(), "newname");  // the field's restriction holds
    EXPECT_EQ(send("type nowhere x\n"), "drive: error no text input nowhere\n");
    // Once an error is set, reading the field gives the error text, not the typed "newname".
    field->setError("Wrong password");
    EXPECT_EQ(send("read usernameField\n"), "drive: read usernameField: Wrong password\n");
    auto label = MyLabel::create("LOGIN");
    label->setName("title");
    screenLayer->addChild(label);
    EXPECT_EQ(send("read title\nread nowhere\n"), "drive: read title: LOGIN\ndrive: error no text nowhere\n");
}

} // namespace

namespace {

TEST_F(TestDriverTest, TapsAPopupsButtonByThePictureItIsMadeOf) {
    int oks = 0;
    popups->showNotification("message", "title", [&] { ++oks; });
    run(1);
    // The button has been given no name here; it is found by the name of its texture. The popup
    // report follows because this is the first driver frame since the popup was shown, and the
    // popup is still in place when it is made.
    EXPECT_EQ(send("tap ok-btn\n"), "drive: tapped ok-btn\ndrive: popup NotificationPopup\n");
    EXPECT_EQ(oks, 1);
    // Lets the exit finish, so the button has left the display tree before the next tap.
    run(1);
    EXPECT_EQ(send("tap ok-btn\n"), "drive: error no ok-btn\n") << "the popup went with the tap";
}

} // namespace

namespace {

TEST_F(TestDriverTest, ReachesANamedChildOfANamedParentAndTypesIntoTheGamesTextField) {
    auto rowA = platform::Container::create(), rowB = platform::Container::create();
    rowA->setName("row-Ann");
    rowB->setName("row-Bob");
    // Moves the second row down so that the two buttons do not lie on each other and a tap can
    // reach only one of them.
    rowB->setY(100);
    int pressedA = 0, pressedB = 0;
    for (auto [row, count] : {std::pair{rowA, &pressedA}, std::pair{rowB, &pressedB}}) {
        auto b = MyTextureButton::fromName("ok-btn");
        b->setName("accept-btn");
        // The pointer is copied into the listener because the loop variable is gone by the time
        // the button is pressed. The counters themselves outlive the display tree's use of them
        // here.
        b->addEventListener(platform::Button::TRIGGERED, [count = count](platform::Event&) { ++*count; });
        row->addChild(b);
        screenLayer->addChild(row);
    }
    // The slash means a search for the button inside the object named first, which tells apart two
    // buttons of the same name.
    EXPECT_EQ(send("tap row-Ann/accept-btn\n"), "drive: tapped row-Ann/accept-btn\n");
    EXPECT_EQ(pressedA, 1);
    EXPECT_EQ(pressedB, 0) << "the other row's button of the same name";
    EXPECT_EQ(send("tap row-Cy/accept-btn\n"), "drive: error no row-Cy/accept-btn\n");
    auto field = CustomTextInput::create();
    field->setName("chatInput");
    screenLayer->addChild(field);
    EXPECT_EQ(send("type chatInput hello there\n"), "drive: typed chatInput\n");
    EXPECT_EQ(field->text(), "hello there");
    auto panel = platform::Container::create();
    panel->setName("panel");
    auto inner = CustomTextInput::create();
    // A child that is not a text field comes first, so the search has to pass over it to reach the
    // field.
    panel->addChild(platform::Quad::create(10, 10, 0xffffff));
    panel->addChild(inner);
    screenLayer->addChild(panel);
    EXPECT_EQ(send("type panel WELCOME10\n"), "drive: typed panel\n") << "the first field inside a named holder";
    EXPECT_EQ(inner->text(), "WELCOME10");
    EXPECT_EQ(send("friends nonsense\n"), "drive: error friends takes state, lines or card\n");
}

} // namespace

namespace {

TEST_F(TestDriverTest, ReportsThePlayersRecordAndThePackagedPictureAnImageShows) {
    // The record arrives with short keys and is reported with full ones: "g": 340 becomes "gold":
    // 340. Lists of pairs become maps, so {"cid": 2, "cc": 35} turns into "2": 35.
    App::_I_().user->userData()->updateFromVO(nlohmann::json::parse(R"({
        "id": 7, "g": 340, "e": 12, "l": 3, "a": 4, "cc": 2,
        "c": [{"cid": 1, "cc": 0}, {"cid": 2, "cc": 35}], "csh": [{"cid": 3, "s": 4}],
        "ap": [1, 4], "ch": [1, 2, 7]})"));
    const std::string r = send("user\n");
    const std::string prefix = "drive: user ";
    // rfind with position 0 can only match at the start, so this checks for the prefix before it
    // is cut off.
    ASSERT_EQ(r.rfind(prefix, 0), 0u) << r;
    // With exceptions turned off, bad JSON gives a discarded value. The comparison below then
    // fails and prints the raw answer, instead of the test ending on a throw.
    const auto shown = nlohmann::json::parse(r.substr(prefix.size()), nullptr, false);
    EXPECT_EQ(shown, nlohmann::json::parse(R"({
        "id": 7, "gold": 340, "energy": 12, "level": 3, "avatar": 4, "cue": 2,
        "cues": {"1": 0, "2": 35}, "shards": {"3": 4}, "avatars": [1, 4], "chats": [1, 2, 7],
        "friendSlotPack": null})")) << r;
    // The command takes no arguments, and with one it is reported as unknown.
    EXPECT_EQ(send("user me\n"), "drive: error unknown command user\n");

    platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
    App::_I_().assets->enqueue(std::vector<std::string>{"assets/avatars"});
    bool loaded = false;
    App::_I_().assets->loadQueue([&](double r) { loaded = loaded || r >= 1; });
    // Loading moves on as the clock is advanced. The limit of 900 steps, 15 simulated seconds,
    // keeps a failed load from looping forever.
    for (int i = 0; i < 900 && !loaded; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
    ASSERT_TRUE(loaded);
    auto picture = UIImages::image("avatar-4");
    picture->setName("face");
    screenLayer->addChild(picture);
    EXPECT_EQ(send("picture face\n"), "drive: picture face: avatar-4\n");
    // The answer must follow the texture shown now, not the one the image was created with.
    picture->setTexture(UIImages::texture("avatar-2"));
    EXPECT_EQ(send("picture face\n"), "drive: picture face: avatar-2\n");
    // A texture made from a plain colour belongs to no packaged picture, so there is no name to
    // give.
    picture->setTexture(platform::Texture::fromColor(4, 4, 0xff0000));
    EXPECT_EQ(send("picture face\n"), "drive: picture face: unknown\n");
    auto pad = platform::Quad::create(10, 10, 0xffffff);
    pad->setName("pad");
    screenLayer->addChild(pad);
    // A Quad that exists but is no image gets the same error as a name that is not found.
    EXPECT_EQ(send("picture pad\npicture nowhere\n"), "drive: error no picture pad\ndrive: error no picture nowhere\n");
}

} // namespace

namespace {

TEST_F(TestDriverTest, TapsTheTopmostLabelShowingATextAndWhatLiesUnderIt) {
    // Two rows of a list-like column, unnamed, each a pad under its label and a button of one name.
    int taps[2] = {0, 0}, buys[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        auto row = platform::Container::create();
        row->setY(100.0f * i);
        auto pad = platform::Quad::create(200, 60, 0xffffff);
        // The raw pointer avoids a cycle: the pad owns this listener, and a shared pointer
        // captured in it would keep the pad alive for good.
        pad->addEventListener(platform::DisplayEvents::TOUCH, [&taps, i, raw = pad.get()](platform::Event& e) {
            auto* te = platform::TouchEvent::from(e);
            if (auto t = te ? te->getTouch(raw) : nullptr; t && t->phase == platform::TouchPhase::Ended) ++taps[i];
        });
        row->addChild(pad);
        auto label = MyLabel::create(i == 0 ? "Hello!" : "Well played");
        // Touches pass through the label to the pad beneath, so tapping a text has to work by
        // position and reach whatever lies under it.
        label->setTouchable(false);
        row->addChild(label);
        auto buy = MyTextureButton::fromName("ok-btn");
        buy->setName("buy");
        buy->setX(300);
        buy->addEventListener(platform::Button::TRIGGERED, [&buys, i](platform::Event&) { ++buys[i]; });
        row->addChild(buy);
        screenLayer->addChild(row);
    }
    EXPECT_EQ(send("tap-text Well played\n"), "drive: tapped text Well played\n");
    EXPECT_EQ(taps[0], 0);
    EXPECT_EQ(taps[1], 1);
    EXPECT_EQ(send("tap-text Well\n"), "drive: error no text Well\n") << "the whole text, not a part";
    EXPECT_EQ(taps[1], 1);
    // The first word is the button's name and the rest is the text. Both rows have a button called
    // buy, and the label showing "Hello!" decides which one is pressed.
    EXPECT_EQ(send("tap-beside buy Hello!\n"), "drive: tapped beside buy Hello!\n");
    EXPECT_EQ(buys[0], 1);
    EXPECT_EQ(buys[1], 0) << "the button of the row showing the text";
    // Either half can fail: the first command has a known text but no such button, the second a
    // known button name but no such text. Neither presses anything.
    EXPECT_EQ(send("tap-beside sell Hello!\ntap-beside buy Bye\n"),
              "drive: error no text sell Hello!\ndrive: error no text buy Bye\n");
    EXPECT_EQ(buys[0] + buys[1], 1);
    EXPECT_EQ(send("wait text Well played\n"), "drive: found text Well played\n");
    // The label does not exist yet, so the wait stays open until the frame after it is added. The
    // two blanks must survive parsing, or the text would not match.
    EXPECT_EQ(send("wait text Not  enough gold\n"), "");
    auto late = MyLabel::create("Not  enough gold");
    screenLayer->addChild(late);
    EXPECT_EQ(send(""), "drive: found text Not  enough gold\n") << "blanks kept as typed";
}

} // namespace
