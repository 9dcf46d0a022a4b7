#pragma once
#include "ui/popups/MessagePopup.h"

// "Waiting for opponent's device", centred, without buttons and deaf to the
// back key; its owner removes it.
class WaitingForOpponentPopup : public MessagePopup {
public:
    WaitingForOpponentPopup();
    void updateOrientation() override;
};
