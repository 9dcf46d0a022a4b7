#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestDriver.h"
#include "UiFixture.h"
#include "platform/runtime/Runtime.h"
#include "ui/component/MyTextureButton.h"
#include "ui/component/TextInputComponent.h"
#include "ui/popups/ChangeLanguagePopup.h"
#include "ui/popups/NotificationPopup.h"

namespace {

class TestDriverTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::RuntimeOptions o;
        o.headless = true;
        runtime = std::make_unique<platform::Runtime>(o);
        pipe = std::filesystem::path(TEST_OUTPUT_DIR) / ("driver-" + std::to_string(::getpid()));
        std::ofstream(pipe, std::ios::trunc).flush();
        driver = std::make_unique<TestDriver>(*runtime, stage, pipe.string());
        ASSERT_TRUE(driver->ok());
    }
    void TearDown() override {
        driver.reset();
        runtime.reset();
        std::filesystem::remove(pipe);
        UiTest::TearDown();
    }
    // Appends commands to the pipe and runs one frame; answers what the driver reported.
    std::string send(const std::string& lines) {
        std::ofstream(pipe, std::ios::app) << lines;
        ::testing::internal::CaptureStdout();
        driver->frame();
        return ::testing::internal::GetCapturedStdout();
    }
    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<TestDriver> driver;
    std::filesystem::path pipe;
};

TEST_F(TestDriverTest, TapsTheNamedObjectAndReportsUnknownNamesAndCommands) {
    auto button = MyTextureButton::fromName("ok-btn");
    button->setName("okButton");
    button->setX(300);
    button->setY(200);
    screenLayer->addChild(button);
    int taps = 0;
    button->addEventListener(platform::Button::TRIGGERED, [&](platform::Event&) { ++taps; });
    EXPECT_EQ(send("tap okButton\n"), "drive: tapped okButton\n");
    EXPECT_EQ(taps, 1);
    button->setVisible(false);
    EXPECT_EQ(send("tap okButton\n"), "drive: error no okButton\n");
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(send("fly away\nwait nowhere X\n"),
              "drive: error unknown command fly\ndrive: error wait needs screen or popup and a class\n");
    // A command split across two frames runs once it is whole.
    EXPECT_EQ(send("ba"), "");
    int backs = 0;
    runtime->setBackKeyHandler([&] { ++backs; });
    EXPECT_EQ(send("ck\n"), "drive: back\n");
    EXPECT_EQ(backs, 1);
}

TEST_F(TestDriverTest, ReportsEachPopupAndAnswersAWaitOnceThePopupShows) {
    EXPECT_EQ(send("wait popup NotificationPopup\n"), "");
    popups->showNotification("message", "title", nullptr);
    run(1);
    EXPECT_EQ(send(""), "drive: popup NotificationPopup\ndrive: found popup NotificationPopup\n");
    // Reported once while it stands.
    EXPECT_EQ(send(""), "");
    EXPECT_EQ(send("wait popup NotificationPopup\n"), "drive: found popup NotificationPopup\n");
}

TEST_F(TestDriverTest, ReportsEveryScreenChangeAndNamesClassesWithoutNamespaces) {
    ::testing::internal::CaptureStdout();
    App::_I_().events->dispatchEventWith(App::SCREEN_CHANGED);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "drive: screenChanged\n");
    EXPECT_EQ(TestDriver::className(*stage), "Stage");
    EXPECT_EQ(send("quit\n"), "drive: quit\n");
    EXPECT_TRUE(runtime->quitRequested());
}

} // namespace

namespace {

TEST_F(TestDriverTest, OpensTheLanguagePopupByNameAndRefusesOthers) {
    EXPECT_EQ(send("popup ChangeLanguagePopup\n"),
              "drive: opened popup ChangeLanguagePopup\ndrive: popup ChangeLanguagePopup\n");
    EXPECT_TRUE(popups->isPopupInstanceOfClassDisplayed<ChangeLanguagePopup>());
    EXPECT_EQ(send("popup SettingsPopup\n"), "drive: error no popup SettingsPopup\n");
}

} // namespace

namespace {

TEST_F(TestDriverTest, TypesIntoANamedFieldAsTheKeyboardWould) {
    auto field = TextInputComponent::create("Username", "username-icon", {}, false, "A-Za-z0-9", 12);
    field->setName("usernameField");
    screenLayer->addChild(field);
    field->setText("old");
    EXPECT_EQ(send("type usernameField new name!\n"), "drive: typed usernameField\n");
    EXPECT_EQ(field->getText(), "newname");  // the field's restriction holds
    EXPECT_EQ(send("type nowhere x\n"), "drive: error no text input nowhere\n");
}

} // namespace
