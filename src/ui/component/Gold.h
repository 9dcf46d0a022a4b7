/*
 * Declares a currency counter tied to the player's record from built() until dispose().
 */
#pragma once
#include <memory>
#include <string>

#include "ui/component/BaseCurrencyUI.h"

// The gold counter; follows the player's record.
class Gold : public BaseCurrencyUI {
public:
    explicit Gold(const std::string& valueText);
    static std::shared_ptr<Gold> create(const std::string& valueText) { return make<Gold>(valueText); }
    void dispose() override;

protected:
    void built() override;

private:
    platform::ListenerHandle changeListener_ = 0;
    // Weak, so the counter does not prolong the record's life; dispose() removes the listener only
    // if the record still exists.
    std::weak_ptr<platform::EventDispatcher> record_;
};
