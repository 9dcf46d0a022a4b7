#pragma once
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "data/remote/ServerError.h"

// The main menu's free-energy button as a state machine over the phase of
// the user context: 0 the personal data were never filled (the button opens
// the personal-data form), 1 the countdown to the next gift runs (no button
// at build, and an existing one keeps its action), 2 the gift is ready (the
// button asks the back end for it). The view is reached through the hooks.
class FreeEnergyOffer {
public:
    static constexpr int PHASE_NO_PERSONAL_DATA = 0;
    static constexpr int PHASE_COUNTDOWN = 1;
    static constexpr int PHASE_READY = 2;

    using OnData = std::function<void(const nlohmann::json&)>;
    using OnFail = std::function<void(const ServerError&)>;
    struct Hooks {
        // Makes the button if it is missing: with the build's slide-in, or at its place at once.
        std::function<void(bool animated)> showButton;
        std::function<void()> removeButton;
        std::function<void()> openPersonalData;
        std::function<void()> showLoading;
        std::function<void()> removeLoading;
        // "/getFreeEnergy".
        std::function<void(OnData, OnFail)> request;
        // The answer's user object goes to the user context, then the menu redraws.
        std::function<void(const nlohmann::json& ud)> applyUser;
        // "fer" was 1: the reminder is scheduled `fet` seconds ahead and the gift shown.
        std::function<void(double fet)> announceGift;
        // The shared retry dialog: OK repeats, cancel asks whether to quit.
        std::function<void(const ServerError&, std::function<void()> retry)> showRetry;
    };

    explicit FreeEnergyOffer(Hooks hooks) : hooks_(std::move(hooks)) {}
    ~FreeEnergyOffer() { dispose(); }
    FreeEnergyOffer(const FreeEnergyOffer&) = delete;
    FreeEnergyOffer& operator=(const FreeEnergyOffer&) = delete;

    // At the menu's build.
    void build(int phase);
    // "onFreeEnergyTimer" with the new phase.
    void onTimer(int phase);
    // "infoFilled": the personal data were saved.
    void onInfoFilled();
    // The button was pressed.
    void press();
    // Answers that arrive afterwards are dropped.
    void dispose();

    bool buttonShown() const { return shown_; }
    // The phase whose action the button runs, none without a button.
    std::optional<int> action() const { return shown_ ? std::optional<int>(action_) : std::nullopt; }
    bool requesting() const { return requesting_; }

private:
    void show(int phase, bool animated);
    void remove();
    void requestGift();

    Hooks hooks_;
    bool shown_ = false;
    int action_ = PHASE_COUNTDOWN;
    bool requesting_ = false;
    // Shared with the request callbacks: false once the menu is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
