/*
 * Shows two language buttons from a small asset set of its own and reports the choice through a
 * callback. Being added to the stage starts the load; the finished load builds the buttons, lays
 * them out and binds resizing and the back key. Leaving the stage releases those bindings and the
 * assets. dispose runs the same release, so it has to tolerate being run twice.
 */
#include "ui/screen/ChooseLanguageScreen.h"

#include "App.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "lang/LanguageManager.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Stage.h"
#include "platform/controls/Button.h"

std::shared_ptr<ChooseLanguageScreen> ChooseLanguageScreen::create(Callback languageSelected) {
    auto s = std::make_shared<ChooseLanguageScreen>(std::move(languageSelected));
    s->setName("ChooseLanguageScreen");
    s->listen();
    return s;
}

ChooseLanguageScreen::~ChooseLanguageScreen() {
    if (assets_) assets_->dispose();
}

void ChooseLanguageScreen::listen() {
    added_ = addEventListener(platform::DisplayEvents::ADDED_TO_STAGE, [this](platform::Event&) { onAdded(); });
    removed_ = addEventListener(platform::DisplayEvents::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemoved(); });
}

void ChooseLanguageScreen::onAdded() {
    // An asset manager already present means the load has begun, so a repeated add event starts no
    // second one.
    if (assets_) return;
    const double h = stage() && stage()->stageHeight() > 0 ? stage()->stageHeight() : App::DESIGH_H;
    // The scale is design height over stage height: a stage twice as tall as the design gives 0.5.
    // A missing or zero height counts as the design height, giving 1 and avoiding a division by
    // zero.
    assets_ = std::make_shared<AdvancedAssetManager>(static_cast<float>(App::DESIGH_H / h));
    assets_->enqueue(std::vector<std::string>{"assets/assets-lang-select/englishBtn.png",
                                              "assets/assets-lang-select/farsiBtn.png"});
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // The flag is shared with the callback so that progress reported at 1 more than once still
    // builds the buttons a single time.
    auto fired = std::make_shared<bool>(false);
    assets_->loadQueue([weak, fired](double ratio) {
        if (ratio < 1 || *fired) return;
        *fired = true;
        if (auto self = std::static_pointer_cast<ChooseLanguageScreen>(weak.lock())) self->onLoaded();
    });
}

void ChooseLanguageScreen::onLoaded() {
    english_ = MyTextureButton::create(assets_->getNonNullableTexture("englishBtn"));
    english_->setName("englishBtn");
    farsi_ = MyTextureButton::create(assets_->getNonNullableTexture("farsiBtn"));
    farsi_->setName("farsiBtn");
    english_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { choose(LanguageManager::ENGLISH); });
    farsi_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { choose(LanguageManager::FARSI); });
    addChild(english_);
    addChild(farsi_);
    layout();
    if (auto* st = stage()) {
        stageRef_ = st->weak_from_this();
        resized_ = st->addEventListener(platform::DisplayEvents::RESIZE, [this](platform::Event&) { layout(); });
    }
    if (App::_I_().screens)
        backHandle_ = App::_I_().screens->addOnBackPressCallback([] { App::_I_().quit(); });
}

void ChooseLanguageScreen::layout() {
    if (!english_ || !farsi_ || !stage()) return;
    const float w = stage()->stageWidth(), mid = stage()->stageHeight() / 2;
    const float gap = static_cast<float>(100 * App::DRAW_SCALE_FACTOR());
    // Both buttons are validated first because the positions below are worked out from their
    // sizes.
    english_->validate();
    farsi_->validate();
    english_->setX((w - english_->width()) / 2);
    // The buttons stand one gap above and one gap below the middle. With a middle of 500, a gap of
    // 100 and a height of 80, this one starts at 320 and ends at 400, while the other starts at
    // 600.
    english_->setY(mid - gap - english_->height());
    farsi_->setX((w - farsi_->width()) / 2);
    farsi_->setY(mid + gap);
}

void ChooseLanguageScreen::choose(int language) {
    App::_I_().setLanguage(language);
    // The callback runs from a copy, since it may dispose of this screen, and dispose clears
    // selected_ while the function would still be running.
    if (auto cb = selected_) cb();
}

void ChooseLanguageScreen::onRemoved() {
    if (backHandle_ && App::hasInstance() && App::_I_().screens) App::_I_().screens->removeOnBackPressCallback(backHandle_);
    backHandle_ = 0;
    if (auto st = stageRef_.lock(); st && resized_) st->removeEventListener(resized_);
    // Handles go back to 0 and the assets to null, so the later call from dispose finds nothing
    // left to release.
    resized_ = 0;
    if (assets_) {
        assets_->dispose();
        assets_ = nullptr;
    }
}

void ChooseLanguageScreen::dispose() {
    onRemoved();
    selected_ = nullptr;
    if (english_) english_->dispose();
    if (farsi_) farsi_->dispose();
    Container::dispose();
}
