/*
 * Declares the badge as a container of fixed size whose look follows from the last setData() call.
 * The parts are made once by initialize() and kept as members; only the background plate is
 * replaced later, when its name changes.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

struct UserBadgeData;

// One seat's badge in a bracket slot, 111 by 150 (its background 111 by
// 126): avatar, name, cups, and the marks of a winner, an offline loser and
// an empty seat.
class TournamentParticipant : public platform::Container {
public:
    static constexpr float AVATAR_SCALE = 0.87f;
    static constexpr float CUPS_ICON_SCALE = 0.82f;
    static constexpr float CUPS_GAP = 7;
    static constexpr float WINNER_MARK_INSET = 6;
    static constexpr float WINNER_MARK_SIZE = 32;
    // Multiplied into the avatar and the cup icon, where 0xffffff is the plain look; plate and
    // texts are faded with LOSER_ALPHA instead.
    static constexpr std::uint32_t LOSER_TINT = 0x223355;
    static constexpr float LOSER_ALPHA = 0.4f;

    static std::shared_ptr<TournamentParticipant> create();
    void initialize();
    void setData(const UserBadgeData& seat, bool isFinal);

    // Fixed values, so a long name or a hidden part does not shift the layout around the badge.
    float width() override { return 111; }
    float height() override { return 150; }

    // What the badge shows, for tests.
    const std::string& backgroundName() const { return bgName_; }
    const std::shared_ptr<platform::Image>& background() const { return bg_; }
    const std::shared_ptr<platform::Image>& avatar() const { return avatar_; }
    const std::shared_ptr<platform::Image>& cupsIcon() const { return cupsIcon_; }
    const MyLabelPtr& nameLabel() const { return name_; }
    const MyLabelPtr& cupsLabel() const { return cups_; }
    const MyLabelPtr& offlineLabel() const { return offline_; }
    const std::shared_ptr<platform::Image>& winnerMark() const { return winner_; }
    const std::shared_ptr<platform::Image>& forfeitMark() const { return forfeit_; }

private:
    void setBackground(const std::string& name);
    void placeCups();

    // Names the plate now in bg_; setBackground() compares against it to avoid rebuilding the same
    // plate.
    std::string bgName_;
    std::shared_ptr<platform::Image> bg_, avatar_, cupsIcon_, winner_, forfeit_;
    MyLabelPtr name_, cups_, offline_;
};
