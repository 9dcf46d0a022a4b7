/*
 * Builds the shop hub from a table of picture names and shop kinds and wraps the buttons into
 * centred rows. One loop fills buttons_, kinds_ and taps_ together, so an index means the same
 * button in each of them, and dispose relies on that to detach the listeners. A press switches the
 * whole group off before it opens a shop, and onResume switches it on again.
 */
#include "ui/shop/MainShopScreen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/controls/Button.h"

namespace {
struct HubButton {
    const char* picture;
    ShopKind kind;
};
// Left to right; the right-to-left group holds each row of three mirrored.
constexpr HubButton LTR[] = {{"cueShopBtn", ShopKind::Cues},         {"goldShopBtn", ShopKind::Gold},
                             {"energyShopBtn", ShopKind::Energy},    {"friendsClubShopBtn", ShopKind::FriendSlots},
                             {"chatShopBtn", ShopKind::Chats},       {"avatarShopBtn", ShopKind::Avatars}};
constexpr HubButton RTL[] = {{"energyShopBtn", ShopKind::Energy},    {"goldShopBtn", ShopKind::Gold},
                             {"cueShopBtn", ShopKind::Cues},         {"avatarShopBtn", ShopKind::Avatars},
                             {"chatShopBtn", ShopKind::Chats},       {"friendsClubShopBtn", ShopKind::FriendSlots}};
} // namespace

MainShopScreen::MainShopScreen() : ShopScreen(OwnWidget::None) { setName("MainShopScreen"); }

void MainShopScreen::initialize() {
    addToHistory = true;
    buildFrame();
    group_ = platform::Container::create();
    group_->setName("shopButtons");
    content()->addChild(group_);
    for (const HubButton& b : rightToLeft() ? RTL : LTR) {
        auto button = MyTextureButton::fromName(b.picture);
        button->setName(b.picture);
        const ShopKind kind = b.kind;
        taps_.push_back(button->addEventListener(platform::Button::TRIGGERED, [this, kind](platform::Event&) {
            // A single disabled button counts as the whole hub being busy, so a press that arrives
            // after another was taken is dropped.
            if (isDisposed() || !buttonsEnabled()) return;
            setButtonsEnabled(false);
            ShopLinks::open(kind);
        }));
        group_->addChild(button);
        buttons_.push_back(std::move(button));
        kinds_.push_back(kind);
    }
}

void MainShopScreen::onStageResize(const platform::Event*) {
    if (isDisposed()) return;
    layoutFrame();
    layoutGroup();
}

// Works in two passes: the first deals the buttons into rows by width, the second centres each row
// and stacks them. With buttons 230 wide, three take 230 + 30 + 230 + 30 + 230 = 750 of the 760,
// and a fourth would need 1010, so it starts a new row.
void MainShopScreen::layoutGroup() {
    // Rows fill the group's width from its start; each row is centred in it.
    std::vector<std::vector<MyTextureButtonPtr>> rows(1);
    float rowW = 0;
    for (const auto& b : buttons_) {
        // The width is read right after this, so the button has to be validated first.
        b->validate();
        const float w = b->width();
        // An empty row accepts a button of whatever width, so one wider than the group gets a row
        // to itself and no empty row is left behind.
        if (!rows.back().empty() && rowW + GAP + w > GROUP_W) {
            rows.emplace_back();
            rowW = 0;
        }
        rowW += (rows.back().empty() ? 0 : GAP) + w;
        rows.back().push_back(b);
    }
    float y = 0;
    for (const auto& row : rows) {
        float w = 0, h = 0;
        for (const auto& b : row) {
            w += (w > 0 ? GAP : 0) + b->width();
            h = std::max(h, b->height());
        }
        // A row 750 wide starts at floor((760 - 750) / 2) = 5.
        float x = std::floor((GROUP_W - w) / 2);
        for (const auto& b : row) {
            b->setPosition(x, y);
            x += b->width() + GAP;
        }
        // The tallest button of the row sets how far down the next row starts.
        y += h + GAP;
    }
    group_->setPosition(std::floor((designWidth() - GROUP_W) / 2), GROUP_Y);
}

bool MainShopScreen::buttonsEnabled() const {
    for (const auto& b : buttons_)
        if (!b->isEnabled()) return false;
    return true;
}

void MainShopScreen::setButtonsEnabled(bool on) {
    for (const auto& b : buttons_) b->setEnabled(on);
}

void MainShopScreen::onResume() {
    ShopScreen::onResume();
    if (!isDisposed()) setButtonsEnabled(true);
}

void MainShopScreen::dispose() {
    if (isDisposed()) return;
    // The handlers capture this, so they are detached before the base class tears the screen down.
    for (std::size_t i = 0; i < buttons_.size() && i < taps_.size(); ++i) buttons_[i]->removeEventListener(taps_[i]);
    taps_.clear();
    ShopScreen::dispose();
}
