#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "data/remote/ServerError.h"
#include "platform/controls/ScrollContainer.h"
#include "platform/display/Image.h"
#include "ui/component/BaseSettingsRow.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/popups/BasePopup.h"

class ButtonRow;
class ConfirmationPopup;
class RadioRow;
class TextRow;
class ToggleRow;

// The settings dialog: one scrolling list of eleven rows. The sound, chat,
// graphics-quality, tap-to-aim and power-bar rows change a preference and
// save it at once; the others replay the tutorial, open the language popup,
// sign out, show the privacy policy and the terms, and show the version.
class SettingsPopup : public BasePopup {
public:
    static constexpr float WIDTH = 748, HEIGHT = 668;
    static constexpr float ROWS_X = 33, ROWS_Y = 55, ROWS_HEIGHT = 577, ROW_GAP = 14;
    using OnData = std::function<void(const nlohmann::json&)>;
    using OnFail = std::function<void(const ServerError&)>;

    SettingsPopup();
    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void updateOrientation() override;
    void finish(Callback finishedCallback) override;
    void dispose() override;

    // The label of a graphics quality ("N/A" outside 0 to 2).
    static std::string qualityLabel(int quality);
    // How "/logout" is sent (the back-end client unless replaced, for tests).
    static std::function<void(OnData, OnFail)>& logoutRequest();

    const std::shared_ptr<ToggleRow>& soundRow() const { return sound_; }
    const std::shared_ptr<ToggleRow>& chatRow() const { return chat_; }
    const std::shared_ptr<ButtonRow>& qualityRow() const { return quality_; }
    const std::shared_ptr<ToggleRow>& tapToAimRow() const { return tapToAim_; }
    const std::shared_ptr<RadioRow>& powerBarRow() const { return powerBar_; }
    const std::shared_ptr<ButtonRow>& tutorialRow() const { return tutorial_; }
    const std::shared_ptr<ButtonRow>& languageRow() const { return language_; }
    const std::shared_ptr<ButtonRow>& signOutRow() const { return signOut_; }
    const std::shared_ptr<ButtonRow>& privacyRow() const { return privacy_; }
    const std::shared_ptr<ButtonRow>& termsRow() const { return terms_; }
    const std::shared_ptr<TextRow>& versionRow() const { return version_; }
    const std::vector<std::shared_ptr<BaseSettingsRow>>& rows() const { return rows_; }
    const std::shared_ptr<platform::ScrollContainer>& scroller() const { return scroller_; }
    const MyTextureButtonPtr& closeButton() const { return close_; }
    const MyLabelPtr& title() const { return title_; }

protected:
    void playEnterAnimation(Callback finishCallback) override { dropIn(std::move(finishCallback)); }
    void playExitAnimation(Callback callback) override { liftOut(std::move(callback)); }

private:
    void replayTutorial();
    void askSignOut();
    static void signOut(std::weak_ptr<ConfirmationPopup> confirmation);

    std::shared_ptr<platform::Image> bg_;
    MyLabelPtr title_;
    std::shared_ptr<platform::ScrollContainer> scroller_;
    MyTextureButtonPtr close_;
    platform::ListenerHandle closeListener_ = 0;
    std::shared_ptr<ToggleRow> sound_, chat_, tapToAim_;
    std::shared_ptr<ButtonRow> quality_, tutorial_, language_, signOut_, privacy_, terms_;
    std::shared_ptr<RadioRow> powerBar_;
    std::shared_ptr<TextRow> version_;
    std::vector<std::shared_ptr<BaseSettingsRow>> rows_;
    std::weak_ptr<ConfirmationPopup> confirm_;
};
