#pragma once

// The application's sounds as the core's mute switch and teardowns use them.
class ISoundsController {
public:
    virtual ~ISoundsController() = default;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;
    // Unloads every native sound.
    virtual void purge() = 0;
};
