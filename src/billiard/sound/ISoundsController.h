#pragma once

// The application's sounds as the core's mute switch and teardowns use them.
class ISoundsController {
public:
    virtual ~ISoundsController() = default;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;
    // Unloads every native sound.
    virtual void purge() = 0;
    // One click of a button or tappable view; nothing while muted.
    virtual void playButtonClick() {}
    // The honor card's arrival; nothing while muted.
    virtual void playAchievement() {}
};
