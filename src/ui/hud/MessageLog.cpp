/*
 * Shows short match notices in a box at the bottom of the screen, and a fixed box for waiting on
 * the opponent. add() and the clock-driven advanceTime() change the list of notices, and rebuild()
 * turns that list into one label text and fits the plate around it. start() must follow
 * construction, since it needs a shared pointer to the log, and dispose() takes the log off the
 * clock again.
 */
#include "ui/hud/MessageLog.h"

#include <cmath>

#include "App.h"
#include "lang/LanguageManager.h"
#include "lang/Strings.h"
#include "ui/IClickSound.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
// "cups_bg" stretched through a 2 x 2 centre cell at half its width less 1
// and 5 units down.
std::shared_ptr<platform::Image> cupsPlate() {
    auto img = UIImages::image("cups_bg");
    // Without a texture a width of 24 is assumed, which puts the stretched cell at x 11 to 13.
    const float w = img->texture() ? img->texture()->width() : 24;
    img->setScale9Grid(platform::Rectangle{std::floor(w / 2) - 1, 5, 2, 2});
    img->setTouchable(false);
    return img;
}
} // namespace

MessageLog::MessageLog(platform::FrameClock& clock) : clock_(clock) {
    bg_ = cupsPlate();
    bg_->setTouchable(true);
    bg_->setVisible(false);
    addChild(bg_);
    tf_ = MyLabel::create();
    tf_->style(UITheme::TEXT_FORMAT_15);
    tf_->setAlpha(0.75f);
    tf_->setTouchable(false);
    addChild(tf_);
}

void MessageLog::start() {
    // shared_from_this() works only once a shared pointer owns the log, so this cannot be done in
    // the constructor. The callbacks hold it weakly and do not keep it alive.
    std::weak_ptr<platform::DisplayObject> w = shared_from_this();
    handle_ = clock_.addFunction(
        [w](double t) {
            if (auto o = w.lock()) static_cast<MessageLog&>(*o).advanceTime(t);
        },
        w);
    addTouchEndListener(*this, [w] {
        if (auto o = w.lock()) static_cast<MessageLog&>(*o).hide();
    });
}

void MessageLog::add(const std::string& msg) {
    msgList_.push_back(Message{msg, LIFE_SECONDS});
    rebuild();
}

void MessageLog::hide() {
    tf_->setText("");
    bg_->setVisible(false);
}

void MessageLog::advanceTime(double time) {
    bool changed = false;
    for (auto it = msgList_.begin(); it != msgList_.end();) {
        it->timeLeft -= time;
        if (it->timeLeft <= 0) {
            it = msgList_.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    // The label is rebuilt only when a notice has expired. A box hidden by touch therefore stays
    // hidden while the remaining notices merely age.
    if (changed) rebuild();
}

void MessageLog::rebuild() {
    std::string text;
    for (std::size_t i = 0; i < msgList_.size(); ++i) {
        if (i) text += "\n\n";
        text += msgList_[i].text;
    }
    tf_->setText(text);
    if (text.empty()) {
        bg_->setVisible(false);
        return;
    }
    // The new text must be laid out before its size is read, or the box would be fitted to the old
    // text.
    tf_->validate();
    const float lw = tf_->width(), lh = tf_->height();
    // The label's bottom centre at (137, -2); the box 10 wider, 10 above and 20 below.
    tf_->setPosition(137 - lw / 2, -2 - lh);
    bg_->setVisible(true);
    bg_->setSize(lw + 10, lh + 30);
    // For a label of 100 by 20 the label stands at (87, -22) and the box, 110 by 50, at (82, -32).
    // Its lower edge is then at 18, which is BOX_BOTTOM.
    bg_->setPosition(137 - (lw + 10) / 2, -2 - lh - 10);
}

float MessageLog::height() {
    // Measured from the label even when the box is hidden, so an empty log still reports at least
    // the 30 units of margin.
    tf_->validate();
    return (tf_->height() + 30) * scaleY();
}

void MessageLog::dispose() {
    if (handle_) clock_.remove(handle_);
    handle_ = 0;
    msgList_.clear();
    Container::dispose();
}

WaitingOppMsg::WaitingOppMsg() {
    setTouchable(false);
    bg_ = cupsPlate();
    addChild(bg_);
    // The text is read once, here, and is empty when there is no App or language manager. A later
    // language change does not reach this box.
    const std::string text =
        App::hasInstance() && App::_I_().languages ? App::_I_().languages->STRINGS().waitingForOpponentDevice : "";
    label_ = MyLabel::create(text);
    label_->style(UITheme::TEXT_FORMAT_15);
    label_->setTouchable(false);
    label_->validate();
    label_->setPosition(5, 15);
    addChild(label_);
    boxW_ = label_->width() + 10;
    boxH_ = label_->height() + 30;
    bg_->setSize(boxW_, boxH_);
}
