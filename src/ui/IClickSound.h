#pragma once
#include <functional>

// Everything that plays the click sound on a tap without being a button.
class IClickSound {
public:
    virtual ~IClickSound() = default;
    // The function the object calls to play its click sound.
    virtual void clickSoundReference(std::function<void()> sound) = 0;
    // Turns playing that sound on a tap on or off.
    virtual void enableClickSound(bool enable) = 0;
};

// The application's button click (nothing while muted or before the sounds exist).
void playButtonClick();
