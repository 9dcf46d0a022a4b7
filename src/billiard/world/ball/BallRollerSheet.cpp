/*
 * Draws the spheres of up to sixteen balls into one shared texture. Filters take and release
 * slots, and each such change, or a filter's invalidate, marks the sheet dirty. When the display
 * list reaches the updater, a dirty sheet gathers the constants and picture region of every slot
 * and redraws them all in one filter run.
 */
#include "billiard/world/ball/BallRollerSheet.h"

#include "billiard/world/ball/BallRollerFilter.h"
#include "billiard/world/ball/BallShaderStuff.h"
#include "platform/display/Painter.h"
#include "platform/display/RenderBackend.h"

namespace {
constexpr int SIDE = BallShaderStuff::SLOTS_ACROSS * BallShaderStuff::SLOT_SIZE;

// Draws nothing itself: runs the sheet when the display list reaches it.
class SheetUpdater : public platform::DisplayObject {
public:
    // The sheet owns its updater, so a strong pointer back would keep both alive for ever.
    explicit SheetUpdater(std::weak_ptr<BallRollerSheet> sheet) : sheet_(std::move(sheet)) { setTouchable(false); }
    void render(platform::Painter& painter) override {
        if (auto s = sheet_.lock()) s->run(painter);
    }

private:
    std::weak_ptr<BallRollerSheet> sheet_;
};
} // namespace

BallRollerSheet::BallRollerSheet(std::shared_ptr<platform::TextureBase> picture)
    : platform::FragmentFilter(BallShaderStuff::FRAGMENT_BALL, BallShaderStuff::VERTEX_BALL),
      picture_(std::move(picture)),
      output_(std::make_shared<platform::TextureBase>(SIDE, SIDE, true)),
      outputTexture_(std::make_shared<platform::Texture>(output_, platform::Rectangle{0, 0, SIDE, SIDE}, 1.f)),
      regs_(BallShaderStuff::SLOTS * 4),
      rects_(BallShaderStuff::SLOTS) {
    setInputSampling(false, false);
}

BallRollerSheet::~BallRollerSheet() {
    if (updater_) updater_->removeFromParent(true);
}

bool BallRollerSheet::full() const {
    for (auto* f : slots_)
        if (!f) return false;
    return true;
}

// Hands out the lowest free slot. The pointer is stored, not owned, so the filter must release the
// slot before it dies.
int BallRollerSheet::take(BallRollerFilter* filter) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i]) {
            slots_[i] = filter;
            dirty_ = true;
            return static_cast<int>(i);
        }
    return -1;
}

void BallRollerSheet::release(int slot) {
    // A filter that found the sheet full holds -1 and releases it harmlessly here.
    if (slot < 0 || slot >= BallShaderStuff::SLOTS) return;
    slots_[static_cast<std::size_t>(slot)] = nullptr;
    dirty_ = true;
}

platform::TexturePtr BallRollerSheet::slotTexture(int slot) const {
    const int n = BallShaderStuff::SLOTS_ACROSS, s = BallShaderStuff::SLOT_SIZE;
    // Slots run row by row, as the shader counts them: slot 6 is column 2, row 1, so its region
    // starts at (128, 64).
    const platform::Rectangle r{static_cast<float>(slot % n * s), static_cast<float>(slot / n * s),
                                static_cast<float>(s), static_cast<float>(s)};
    return platform::Texture::fromTexture(outputTexture_, r);
}

const std::shared_ptr<platform::DisplayObject>& BallRollerSheet::updater() {
    // Made on first request because weak_from_this is empty until a shared_ptr owns the sheet,
    // which rules out the constructor.
    if (!updater_) updater_ = std::make_shared<SheetUpdater>(weak_from_this());
    return updater_;
}

void BallRollerSheet::run(platform::Painter& painter) {
    // A mask pass leaves the dirty flag set, so the redraw happens on the next ordinary pass.
    if (!dirty_ || !picture_ || painter.drawingMask()) return;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        BallRollerFilter* f = slots_[i];
        if (!f || !f->picture()) {
            // A region of zero width makes the shader discard the whole slot, so its old registers
            // do not matter.
            rects_[i] = {0, 0, 0, 0};
            continue;
        }
        const auto& c = f->rollerEffect().prepare();
        for (std::size_t r = 0; r < 4; ++r) regs_[i * 4 + r] = {c[r * 4], c[r * 4 + 1], c[r * 4 + 2], c[r * 4 + 3]};
        const auto& t = *f->picture();
        // Origin and size, not two corners: u from 0.25 to 0.5 is stored as 0.25 and 0.25.
        rects_[i] = {t.u0(), t.v0(), t.u1() - t.u0(), t.v1() - t.v0()};
    }
    setUniformArray(BallShaderStuff::REGISTERS, regs_);
    setUniformArray(BallShaderStuff::RECTS, rects_);
    painter.pushTarget(output_.get(), false);
    painter.backend().runFilter({this, picture_.get(), output_.get()});
    painter.popTarget();
    dirty_ = false;
}
