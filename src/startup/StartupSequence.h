#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "startup/StartupHost.h"

// The start-up sequence from the splash logo to the main menu, as an explicit
// state machine over a `StartupHost`.
//
// Every chain of steps carries a generation: a first start, a rerun (the
// reload callback), a teardown fence and the resume after a sign-up each
// begin a new one, and every answer, load, dialog button or delayed
// continuation of an older generation does nothing when it arrives.
class StartupSequence : public std::enable_shared_from_this<StartupSequence> {
public:
    enum class State {
        Idle,                 // not started
        LogoLoading,
        Preloading,
        SplashWait,
        LanguageChoice,
        Configuration,
        ConfigurationRetry,
        Assets,
        TokenLookup,          // also where start-up stays without a native runtime
        SignUp,
        ApplicationData,
        ApplicationDataRetry,
        ForcedUpdate,
        MainMenu,
        Stopped,              // fenced off by a teardown; a rerun or a resume starts it again
    };

    // The client's own version and platform version: a configuration that
    // announces a newer one ends start-up in the forced update.
    static constexpr double CLIENT_VERSION = 3.211;
    static constexpr double PLATFORM_VERSION = 1.02;
    // The splash logo stays at least this long after launch, then fades for a second.
    static constexpr double SPLASH_SECONDS = 3.5;
    // What the skipped device look-up says before the sign-up screen.
    static constexpr const char* WELCOME_TOAST = "\u062e\u0648\u0634 \u0622\u0645\u062f\u06cc\u062f";

    static std::shared_ptr<StartupSequence> create(StartupHost& host);

    // Step 1: the splash logo, then on through the steps.
    void start();
    // The reload callback: start-up again from preloading, without the logo.
    void rerun();
    // A teardown (purge, ban, forced update, sign-out): the running chain stops.
    void fence();
    // The continuation after a sign-up, given the sign-up spinner's rotation
    // (NaN when it showed none).
    void resumeAfterSignUp(double rotation);

    State state() const { return state_; }
    std::uint64_t generation() const { return generation_; }
    bool assetSizeMismatch() const { return sizeMismatch_; }
    static const char* stateName(State s);

private:
    explicit StartupSequence(StartupHost& host) : host_(host) {}

    // Wraps a step so that it runs only while its generation is current and
    // the sequence lives.
    template <class F> auto guard(F fn);
    std::uint64_t newGeneration() { return ++generation_; }

    void preload();
    void localDataAndTheme();
    void continuation();
    void languageCheck();
    void configuration();
    void assets();
    void updateTest();
    void tokenLookup();
    void loginState(const std::optional<std::string>& token);
    void signUp();
    void applicationData();
    void applyAppInit(const nlohmann::json& data);
    void offerRetry(const ServerError& error, State retryState, void (StartupSequence::*repeat)());

    StartupHost& host_;
    State state_ = State::Idle;
    std::uint64_t generation_ = 0;
    bool sizeMismatch_ = false;
};
