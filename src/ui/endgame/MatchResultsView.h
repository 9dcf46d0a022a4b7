#pragma once
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/popups/BasePopup.h"

class CupsComponent;

// The first view after an online match: won or lost, the experience gained
// and the cups won or lost, over a light wall that leaves the table visible.
class MatchResultsView : public BasePopup {
public:
    static constexpr float WIDTH = 582;
    static constexpr float HEIGHT = 417;
    static constexpr double ENTRY_TIME = 2.4;

    // `cups` is the size of the change, never negative.
    MatchResultsView(bool isWinner, int xp, int cups);
    static std::shared_ptr<MatchResultsView> create(bool isWinner, int xp, int cups) {
        return std::make_shared<MatchResultsView>(isWinner, xp, cups);
    }
    void addedToStage() override;
    void dispose() override;
    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }

    // "+5" after a win (also "+0"), "-12" or "0" after a loss.
    static std::string cupsText(bool isWinner, int cups);

    bool isWinner() const { return isWinner_; }
    const MyLabelPtr& xpLabel() const { return xpLabel_; }
    const std::shared_ptr<CupsComponent>& cupsComponent() const { return cupsComponent_; }
    const std::shared_ptr<platform::Image>& statusGlow() const { return statusGlow_; }
    const std::shared_ptr<platform::Image>& statusGlow2() const { return statusGlow2_; }
    const std::shared_ptr<platform::Image>& statusImg() const { return statusImg_; }

protected:
    void playEnterAnimation(Callback finishCallback) override;

private:
    bool isWinner_;
    std::shared_ptr<platform::Image> statusGlow_, statusGlow2_, statusImg_;
    MyLabelPtr xpLabel_;
    std::shared_ptr<CupsComponent> cupsComponent_;
};
using MatchResultsViewPtr = std::shared_ptr<MatchResultsView>;
