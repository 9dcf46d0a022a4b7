/*
 * Holds the preferences in memory and mirrors them to an IStorage. A preference setter goes
 * through set(), which saves the whole object built by toVO(); load() goes the other way through
 * updateFromVO(). Call load() before the first setter that changes a value: a save writes all nine
 * keys and would put defaults over the stored ones. The guest flag lives in a file of its own.
 */
#include "data/local/UserPreferences.h"

#include "App.h"
#include "Log.h"
#include "data/local/LocalStorage.h"
#include "data/model/JsonReader.h"

namespace {
constexpr const char* GUEST_KEY = "isUserGuest";
}

UserPreferences::UserPreferences() : storage_(LocalStorage::create()) {}

UserPreferences::UserPreferences(std::shared_ptr<IStorage> storage) : storage_(std::move(storage)) {}

template <typename T>
void UserPreferences::set(T& field, T value) {
    if (field == value) return;
    field = value;
    save();
}

// The guest flag is not part of toVO(), so a save here never changes it on disk.
void UserPreferences::save() { storage_->save(toVO(), FILE_NAME); }

void UserPreferences::setLanguage(int value) { set(language_, value); }
void UserPreferences::setSoundMuted(bool value) { set(soundMuted_, value); }
void UserPreferences::setTapToAim(bool value) { set(tapToAim_, value); }
void UserPreferences::setChatMuted(bool value) { set(chatMuted_, value); }
void UserPreferences::setGraphicsQuality(int value) { set(graphicsQuality_, value); }
void UserPreferences::setSkipQualityPopup(bool value) { set(skipQualityPopup_, value); }
void UserPreferences::setPowerBarOrientation(int value) { set(powerBarOrientation_, value); }
void UserPreferences::setTutorialModeOn(bool value) { set(tutorialModeOn_, value); }
void UserPreferences::setNewsTS(std::int32_t value) { set(newsTS_, value); }

void UserPreferences::setIsUserGuest(bool value) {
    if (isUserGuest_ == value) return;
    // Set before the event goes out, so a listener asking isUserGuest() already gets the new
    // value.
    isUserGuest_ = value;
    if (value) {
        storage_->save(nlohmann::json{{GUEST_KEY, true}}, GUEST_FILE_NAME);
        return;
    }
    if (!storage_->del(GUEST_FILE_NAME)) return;
    // hasInstance() is asked first, so the application object is not reached for when there is
    // none.
    if (App::hasInstance() && App::_I_().events) {
        App::_I_().events->dispatchEventWith(App::EVENT_PASSWORD_SET);
    } else {
        Log::e("no application events; \"setPassword\" not raised");
    }
}

void UserPreferences::deleteGuestFile() {
    storage_->del(GUEST_FILE_NAME);
    // Cleared whatever the deletion answered.
    isUserGuest_ = false;
}

void UserPreferences::load() {
    if (auto vo = storage_->load(FILE_NAME)) updateFromVO(*vo);
}

void UserPreferences::updateFromVO(const nlohmann::json& d) {
    if (!d.is_object()) {
        Log::e("preferences that are not an object; ignored");
    } else {
        // A present null keeps the default: only values are applied.
        auto apply = [&d](const char* key, auto& field) {
            if (JsonReader::hasValue(d, key)) {
                std::int32_t n = 0;
                // field is a reference, so decay_t strips it before the comparison with bool.
                // Numbers go through n, which lets int and int32_t fields share one read; a value
                // of the wrong kind leaves the field as it was.
                if constexpr (std::is_same_v<std::decay_t<decltype(field)>, bool>) {
                    JsonReader::read(d, key, field);
                } else if (JsonReader::read(d, key, n)) {
                    field = n;
                }
            }
        };
        apply("language", language_);
        apply("soundMuted", soundMuted_);
        apply("tapToAim", tapToAim_);
        apply("chatMuted", chatMuted_);
        apply("powerBarOrientation", powerBarOrientation_);
        apply("tutorialModeOn", tutorialModeOn_);
        apply("newsTS", newsTS_);
        apply("graphicsQuality", graphicsQuality_);
        apply("skipQualityPopup", skipQualityPopup_);
    }
    // Outside the branch above, so the flag is read even when d was not an object. Without a guest
    // file it keeps its current value.
    if (auto guest = storage_->load(GUEST_FILE_NAME)) {
        if (JsonReader::hasValue(*guest, GUEST_KEY)) JsonReader::read(*guest, GUEST_KEY, isUserGuest_);
    }
}

nlohmann::json UserPreferences::toVO() const {
    nlohmann::json o;
    // These keys have to match the ones in updateFromVO(); a key changed on one side only would no
    // longer be restored.
    o["language"] = language_;
    o["soundMuted"] = soundMuted_;
    o["tapToAim"] = tapToAim_;
    o["chatMuted"] = chatMuted_;
    o["graphicsQuality"] = graphicsQuality_;
    o["skipQualityPopup"] = skipQualityPopup_;
    o["powerBarOrientation"] = powerBarOrientation_;
    o["tutorialModeOn"] = tutorialModeOn_;
    o["newsTS"] = newsTS_;
    return o;
}
