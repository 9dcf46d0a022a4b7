#pragma once
#include <memory>
#include <optional>

#include "engine/playerio/AutoMatchRejoiner.h"
#include "engine/rejoin/AutoRejoinData.h"
#include "ui/popups/BasePopup.h"
#include "ui/screen/BaseScr.h"

// Shown when an online match loses its room before the match is over. With
// a recent rejoin record it offers to rejoin, as often as the player likes;
// without one it only says the connection is gone. Every other way out asks
// whether to quit.
class DisconnectedScreen : public BaseScr {
public:
    DisconnectedScreen();
    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    void gotoPreviousScreen() override;
    bool countsAsGameScreen() const override { return true; }
    void dispose() override;

    const std::optional<AutoRejoinData>& record() const { return record_; }
    const BasePopupPtr& dialog() const { return dialog_; }
    const std::shared_ptr<AutoMatchRejoiner>& rejoiner() const { return rejoiner_; }
    // OK of the offer.
    void attempt();

private:
    void showDialog();
    void removeDialog();
    void rejoin();

    std::optional<AutoRejoinData> record_;
    BasePopupPtr dialog_;
    std::shared_ptr<AutoMatchRejoiner> rejoiner_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
