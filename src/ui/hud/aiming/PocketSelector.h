#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"

class PoolGame;

// The pocket call for the eight ball: six targets over the pockets, pulsing
// white and tappable while the local player must call, red while the
// opponent calls, then only the called pocket, pulsing green for the local
// player's call and red for the opponent's. 1062 by 580 design units; the
// game screen centres and scales it on the table.
class PocketSelector : public platform::Container {
public:
    static constexpr float DESIGN_W = 1062;
    static constexpr float DESIGN_H = 580;
    static constexpr std::uint32_t COLOR_LOCAL_UNSELECTED = 0xFFFFFF;
    static constexpr std::uint32_t COLOR_LOCAL_SELECTED = 0x11FFAA;
    static constexpr std::uint32_t COLOR_OPPONENT_UNSELECTED = 0xDD0000;
    static constexpr std::uint32_t COLOR_OPPONENT_SELECTED = 0xEE1111;

    explicit PocketSelector(PoolGame& game);
    static std::shared_ptr<PocketSelector> create(PoolGame& game) { return std::make_shared<PocketSelector>(game); }

    void dispose() override;

    // The targets in pocket-index order: top-left, top-middle, top-right,
    // bottom-right, bottom-middle, bottom-left.
    const std::array<std::shared_ptr<platform::Image>, 6>& holder() const { return holder_; }
    bool isAnimated(int index) const;
    bool isListening(int index) const { return touchHandles_[static_cast<std::size_t>(index)] != 0; }

protected:
    // The design rectangle, whatever the targets' pictures measure.
    bool contentBounds(const platform::Matrix& toTarget, platform::Rectangle& out) override;

private:
    void onPhase();
    void onPocketSelected(int index);
    void reset(std::size_t i);
    void pulse(std::size_t i, double time, const char* transition, double alpha, double scale);

    PoolGame* context_;
    platform::FrameClock* clock_;
    std::array<std::shared_ptr<platform::Image>, 6> holder_;
    std::array<platform::ListenerHandle, 6> touchHandles_{};
    platform::ListenerHandle phaseListener_ = 0, pocketListener_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
