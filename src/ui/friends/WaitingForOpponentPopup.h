#pragma once
#include <memory>

#include "ui/component/MyLabel.h"
#include "ui/popups/BasePopup.h"

// The notice shown while a friendly match is being started: one line,
// "Waiting for opponent's device", at the centre over the modal wall. It has
// no buttons and no animation and ignores the back key; its owner removes it.
class WaitingForOpponentPopup : public BasePopup {
public:
    WaitingForOpponentPopup();
    const MyLabelPtr& label() const { return label_; }

private:
    MyLabelPtr label_;
};
