#pragma once
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "data/local/IStorage.h"

// The device's preferences (file "p.r") and the guest flag (file "guest").
// Every setter that changes a value saves the whole preferences file at once;
// setting the value already held writes nothing.
class UserPreferences {
public:
    static constexpr const char* FILE_NAME = "p.r";
    static constexpr const char* GUEST_FILE_NAME = "guest";

    UserPreferences();
    // With a store of the caller's choice (tests).
    explicit UserPreferences(std::shared_ptr<IStorage> storage);

    int language() const { return language_; }
    void setLanguage(int value);
    bool soundMuted() const { return soundMuted_; }
    void setSoundMuted(bool value);
    bool tapToAim() const { return tapToAim_; }
    void setTapToAim(bool value);
    bool chatMuted() const { return chatMuted_; }
    void setChatMuted(bool value);
    // 0 full quality, 1 simpler balls on break shots, 2 simpler balls always.
    int graphicsQuality() const { return graphicsQuality_; }
    void setGraphicsQuality(int value);
    bool skipQualityPopup() const { return skipQualityPopup_; }
    void setSkipQualityPopup(bool value);
    // 0 vertical, 1 horizontal.
    int powerBarOrientation() const { return powerBarOrientation_; }
    void setPowerBarOrientation(int value);
    bool tutorialModeOn() const { return tutorialModeOn_; }
    void setTutorialModeOn(bool value);
    std::int32_t newsTS() const { return newsTS_; }
    void setNewsTS(std::int32_t value);

    bool isUserGuest() const { return isUserGuest_; }
    // True writes the file "guest". False deletes it and, when the file was
    // deleted, raises "setPassword" on the application's events; the flag is
    // false in memory either way.
    void setIsUserGuest(bool value);
    // Deletes the file "guest" and clears the flag in memory, raising nothing
    // (the forced return to the sign-up screen).
    void deleteGuestFile();

    // Reads "p.r" and, when it exists, the guest flag; nothing is saved.
    void load();
    // Applies the keys present and not null; nothing is saved. Then reads the guest flag.
    void updateFromVO(const nlohmann::json& d);
    // The nine preference keys with their current values.
    nlohmann::json toVO() const;

private:
    template <typename T>
    void set(T& field, T value);
    void save();

    std::shared_ptr<IStorage> storage_;
    int language_ = -1;
    bool soundMuted_ = false;
    bool tapToAim_ = false;
    bool chatMuted_ = false;
    int graphicsQuality_ = 0;
    bool skipQualityPopup_ = false;
    int powerBarOrientation_ = 0;
    bool tutorialModeOn_ = true;
    std::int32_t newsTS_ = 0;
    bool isUserGuest_ = false;
};
