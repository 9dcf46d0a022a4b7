#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/events/EventDispatcher.h"
#include "ui/IClickSound.h"
#include "ui/component/MyLabel.h"

// A league's card on the league screen, 271 by 315: the league's icon and
// title on the title band, the countdown to the league's start while it has
// not started, and the participation mark when the player takes part. It
// reports a press (`TRIGGERED`) like a button: it shrinks while pressed,
// and the press counts while the finger stays within 50 stage pixels of it.
class TournamentComponent : public platform::Container, public IClickSound {
public:
    using Handle = std::uint64_t;
    using AddStart = std::function<Handle(std::function<void()>)>;
    using RemoveStart = std::function<void(Handle)>;

    static constexpr float WIDTH = 271;
    static constexpr float HEIGHT = 315;
    static constexpr float PRESSED_SCALE = 0.93f;
    static constexpr float MAX_DRAG_DIST = 50;
    static constexpr const char* TRIGGERED = "triggered";

    // Registers its league-start step through `addStart` at once.
    static std::shared_ptr<TournamentComponent> create(int leagueId, bool participates, AddStart addStart,
                                                       RemoveStart removeStart);
    ~TournamentComponent() override;

    int leagueId() const { return leagueId_; }
    bool participates() const { return participates_; }
    // The countdown label while the league has not started, else null.
    const MyLabelPtr& countdown() const { return countdown_; }
    const std::shared_ptr<platform::Image>& participationMark() const { return mark_; }
    bool pressCounts() const { return pressCounts_; }

    float width() override { return WIDTH * scaleX(); }
    float height() override { return HEIGHT * scaleY(); }

    void clickSoundReference(std::function<void()> sound) override { sound_ = std::move(sound); }
    void enableClickSound(bool enable) override { soundOn_ = enable; }
    void dispose() override;

    // The card's touch handling, in stage pixels.
    void touchBegan(float stageX, float stageY);
    void touchMoved(float stageX, float stageY);
    void touchEnded();

private:
    void build();
    void onSecond();
    void onLeagueStart();
    void dropCountdown();
    std::string countdownText() const;

    int leagueId_ = 0;
    bool participates_ = false;
    AddStart addStart_;
    RemoveStart removeStart_;
    Handle startHandle_ = 0, secondHandle_ = 0;
    MyLabelPtr countdown_;
    std::shared_ptr<platform::Image> mark_, shine_;
    std::shared_ptr<platform::Container> body_;
    std::function<void()> sound_;
    bool soundOn_ = false;
    bool touching_ = false, pressCounts_ = false;
    float boundsL_ = 0, boundsT_ = 0, boundsR_ = 0, boundsB_ = 0;
    platform::ListenerHandle touchListener_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
