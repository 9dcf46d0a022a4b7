#pragma once
#include <array>
#include <memory>

#include "platform/controls/ScrollContainer.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/screen/BaseScr.h"
#include "ui/tournament/TournamentComponent.h"

// The three leagues of the tournament as cards with their countdowns and
// the player's participation mark, over the tournament brand's background,
// with the tournament's info text below. A card opens its league's bracket.
// Kept in history. Extra data: the league the player takes part in (0: none).
class TournamentLeaguesScreen : public BaseScr {
public:
    static constexpr float CARDS_TOP = 255;
    static constexpr float LOGO_Y = 45;
    static constexpr float INFO_Y = 620;
    static constexpr float INFO_HEIGHT = 100;

    TournamentLeaguesScreen();
    void setExtraData(const ExtraData& extra) override;
    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    void onResume() override;
    bool countsAsGameScreen() const override { return true; }
    void dispose() override;

    int participantLeague() const { return participantLeague_; }
    // The card of a league (1 to 3).
    std::shared_ptr<TournamentComponent> card(int leagueId) const;
    const MyTextureButtonPtr& backButton() const { return back_; }
    const MyLabelPtr& infoText() const { return info_; }
    // The centre x of the card in the i-th place from the left (0 to 2) at design width w.
    static float cardCentreX(int place, float w);
    // Opens the league's bracket (a card's press).
    void openLeague(int leagueId);

private:
    int participantLeague_ = 0;
    bool opening_ = false;
    std::shared_ptr<platform::Image> background_, logo_;
    MyTextureButtonPtr back_;
    std::array<std::shared_ptr<TournamentComponent>, 3> cards_;
    std::shared_ptr<platform::ScrollContainer> infoBox_;
    MyLabelPtr info_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
