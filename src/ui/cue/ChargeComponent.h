#pragma once
#include <cstdint>
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "ui/component/MyLabel.h"

// A cue's charge as "current/maximum" beside a battery that fills from the
// label's side; red once the cue has expired.
class ChargeComponent : public platform::Container {
public:
    static constexpr float LABEL_GAP = 12;

    ChargeComponent();
    static std::shared_ptr<ChargeComponent> create() { return std::make_shared<ChargeComponent>(); }

    // Maximum first, then current. A maximum of 0 shows an empty battery, and
    // a current charge above the maximum a full one.
    void updateData(std::uint32_t charge, std::uint32_t currentCharge);
    void setExpired();
    void updateOrientation();
    // Label width + battery width + 12.
    float width() override;

    std::uint32_t charge() const { return charge_; }
    std::uint32_t currentCharge() const { return current_; }
    bool expired() const { return expired_; }
    const MyLabelPtr& label() const { return label_; }
    const std::shared_ptr<platform::Image>& battery() const { return battery_; }
    const std::shared_ptr<platform::Image>& filler() const { return filler_; }
    const std::shared_ptr<platform::Quad>& clip() const { return clip_; }

private:
    void layout();
    MyLabelPtr label_;
    std::shared_ptr<platform::Image> battery_, filler_;
    std::shared_ptr<platform::Quad> clip_;
    std::uint32_t charge_ = 0, current_ = 0;
    bool expired_ = false;
};
using ChargeComponentPtr = std::shared_ptr<ChargeComponent>;
