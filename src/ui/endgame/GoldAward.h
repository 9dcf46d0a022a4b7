#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// The gold card of the reward box: the amount won and a row of gold packs.
// Plays the gold sound when it first comes up.
class GoldAward : public platform::Container {
public:
    static constexpr float WIDTH = 431;
    static constexpr float HEIGHT = 209;
    // A large amount still draws a row that fits around the card.
    static constexpr int MAX_IMAGES = 5;

    explicit GoldAward(std::int32_t goldDelta);
    static std::shared_ptr<GoldAward> create(std::int32_t goldDelta) { return std::make_shared<GoldAward>(goldDelta); }
    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void dispose() override;

    const MyLabelPtr& title() const { return title_; }
    const std::vector<std::shared_ptr<platform::Image>>& packs() const { return packs_; }

private:
    std::shared_ptr<platform::Image> background_, glow_;
    MyLabelPtr title_;
    std::vector<std::shared_ptr<platform::Image>> packs_;
    platform::ListenerHandle stageListener_ = 0;
};
using GoldAwardPtr = std::shared_ptr<GoldAward>;
