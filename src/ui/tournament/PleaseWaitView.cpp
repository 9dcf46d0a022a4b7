/*
 * Shows a text over a rectangle that alone gives the view its size; a new text, width or height
 * ends in `place`, which centres the label again.
 */
#include "ui/tournament/PleaseWaitView.h"

#include "ui/UITheme.h"

std::shared_ptr<PleaseWaitView> PleaseWaitView::create() {
    auto v = std::make_shared<PleaseWaitView>();
    v->setName("pleaseWait");
    v->rect_ = platform::Quad::create(100, 100, 0x000000);
    v->rect_->setAlpha(0.7f);
    v->rect_->setLayoutRole(platform::LayoutRole::Backdrop);
    v->addChild(v->rect_);
    v->label_ = MyLabel::create();
    v->label_->setName("pleaseWaitText");
    v->label_->style(UITheme::TEXT_FORMAT_50);
    v->label_->textHorizontalAlign("center");
    v->addChild(v->label_);
    return v;
}

void PleaseWaitView::setText(const std::string& text) {
    if (text == label_->text()) return;
    label_->setText(text);
    place();
}

void PleaseWaitView::setWidth(float w) {
    rect_->setWidth(w);
    place();
}

void PleaseWaitView::setHeight(float h) {
    rect_->setHeight(h);
    place();
}

// Validation comes first so that the measured width belongs to the current text. The label's top
// depends on the rectangle only: a height of 720 puts it at 300.
void PleaseWaitView::place() {
    label_->validate();
    label_->setPosition((rect_->width() - label_->width()) / 2, (rect_->height() - 120) / 2);
}
