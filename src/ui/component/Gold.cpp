/*
 * Shows the gold of the player's record. The first text comes from the constructor; built() then
 * listens for record changes, and each one passes the current amount to setValue(), which ignores
 * an unchanged text. Without a record no listener is added.
 */
#include "ui/component/Gold.h"

#include "App.h"
#include "data/model/UserDataModel.h"
#include "data/user/UserDataContext.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"

Gold::Gold(const std::string& valueText)
    : BaseCurrencyUI(App::_I_().languages->STRINGS().gold, valueText, "currency-icon-gold") {}

void Gold::built() {
    txt_->style(UITheme::TEXT_FORMAT_GOLD);
    auto record = App::_I_().user->userData();
    if (!record) return;
    record_ = record;
    // The record keeps this listener, so a shared pointer captured in it would make the record
    // keep itself alive.
    std::weak_ptr<UserDataModel> w = record;
    changeListener_ = record->addEventListener(PublicUserDataModel::EVENT_CHANGE, [this, w](platform::Event&) {
        if (auto r = w.lock()) setValue(std::to_string(r->gold));
    });
}

void Gold::dispose() {
    if (auto r = record_.lock()) r->removeEventListener(changeListener_);
    changeListener_ = 0;
    BaseCurrencyUI::dispose();
}
