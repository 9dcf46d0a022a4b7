#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// The compact cups badge: a plate, the small cup and the cups. The standard
// one spans its whole width and keeps its number hidden until its owner has
// the player's data; the narrower in-game one (the match header) shows it
// from the start. Mirrored for right to left; takes no touches.
class SmallCupsComponent : public platform::Container {
public:
    static constexpr float STANDARD_WIDTH = 112, INGAME_WIDTH = 112 - 18;
    static constexpr float HEIGHT = 38;

    explicit SmallCupsComponent(bool isIngame = false);
    static std::shared_ptr<SmallCupsComponent> create(bool isIngame = false) {
        return std::make_shared<SmallCupsComponent>(isIngame);
    }
    // A new text, without laying out again: the box keeps the number centred.
    void updateData(const std::string& cups);
    void setCupsTFVisible();

    // Fixed sizes, whatever the children measure.
    float width() override { return isIngame_ ? INGAME_WIDTH : STANDARD_WIDTH; }
    float height() override { return HEIGHT; }
    bool isIngame() const { return isIngame_; }

    const std::shared_ptr<platform::Image>& background() const { return bg_; }
    const std::shared_ptr<platform::Image>& cupIcon() const { return cup_; }
    const MyLabelPtr& valueLabel() const { return value_; }

private:
    void layout();
    bool isIngame_;
    std::shared_ptr<platform::Image> bg_;
    std::shared_ptr<platform::Image> cup_;
    MyLabelPtr value_;
};
