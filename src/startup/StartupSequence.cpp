/*
 * Runs start-up as a chain of steps on a StartupHost: a step sets state_, asks the host for
 * something and hands it a callback that begins the next step. The path goes from logo and
 * preloading through language, configuration, assets and version test to the token, then to the
 * application data, directly or by way of sign-up, and ends in the main menu. Callbacks wrapped by
 * guard() go dead once generation_ moves on, which start(), rerun(), fence() and
 * resumeAfterSignUp() bring about. sizeMismatch_ outlives generations and turns updateTest() to
 * the forced update.
 */
#include "startup/StartupSequence.h"

#include <cmath>

#include "Log.h"
#include "data/remote/ServerUtils.h"

std::shared_ptr<StartupSequence> StartupSequence::create(StartupHost& host) {
    // The constructor is private, so std::make_shared cannot reach it. A shared_ptr must own the
    // object before any step runs, because guard() relies on weak_from_this().
    auto seq = std::shared_ptr<StartupSequence>(new StartupSequence(host));
    // Set once at set-up, so a sign-out before the login step (a not-logged-in
    // answer to an early request) still has a continuation to resume.
    std::weak_ptr<StartupSequence> weak = seq;
    // Held weakly, so the host's callback does not keep the sequence alive.
    host.setAppInitCallback([weak](double rotation) {
        if (auto self = weak.lock()) self->resumeAfterSignUp(rotation);
    });
    return seq;
}

const char* StartupSequence::stateName(State s) {
    switch (s) {
    case State::Idle: return "Idle";
    case State::LogoLoading: return "LogoLoading";
    case State::Preloading: return "Preloading";
    case State::SplashWait: return "SplashWait";
    case State::LanguageChoice: return "LanguageChoice";
    case State::Configuration: return "Configuration";
    case State::ConfigurationRetry: return "ConfigurationRetry";
    case State::Assets: return "Assets";
    case State::TokenLookup: return "TokenLookup";
    case State::SignUp: return "SignUp";
    case State::ApplicationData: return "ApplicationData";
    case State::ApplicationDataRetry: return "ApplicationDataRetry";
    case State::ForcedUpdate: return "ForcedUpdate";
    case State::MainMenu: return "MainMenu";
    case State::Stopped: return "Stopped";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// The generation is taken when the step is wrapped, not when it is called. A callback wrapped in
// generation 4 returns without effect once rerun() has made it 5. A method that opens a generation
// must therefore do so before it wraps anything, as start() does; the other way round its own
// callbacks would be stale at once.
template <class F> auto StartupSequence::guard(F fn) {
    std::weak_ptr<StartupSequence> weak = weak_from_this();
    const std::uint64_t gen = generation_;
    return [weak, gen, fn = std::move(fn)](auto&&... args) {
        // The local shared_ptr also keeps the sequence alive until the step returns, even if the
        // step releases its last other owner.
        auto self = weak.lock();
        if (!self || self->generation_ != gen) return;
        fn(*self, std::forward<decltype(args)>(args)...);
    };
}

void StartupSequence::start() {
    newGeneration();
    state_ = State::LogoLoading;
    host_.loadLogoImages(guard([](StartupSequence& s) {
        s.host_.showLogo();
        s.preload();
    }));
}

void StartupSequence::rerun() {
    newGeneration();
    preload();
}

// Nothing is cancelled at the host: pending guarded callbacks still arrive, find a newer
// generation and return.
void StartupSequence::fence() {
    newGeneration();
    state_ = State::Stopped;
}

void StartupSequence::preload() {
    state_ = State::Preloading;
    host_.loadPreloadImages(guard([](StartupSequence& s) { s.localDataAndTheme(); }));
}

void StartupSequence::localDataAndTheme() {
    // Whether the logo is on show decides between the first-start order and the rerun order; no
    // flag is kept for it.
    if (host_.logoShown()) {
        state_ = State::SplashWait;
        // Time already spent counts towards the splash: 1.2 s after launch leaves 3.5 - 1.2 = 2.3
        // s to wait, while 5 s after launch gives -1.5, raised to 0.
        const double wait = std::max(0.0, SPLASH_SECONDS - host_.secondsSinceLaunch());
        host_.fadeOutLogo(wait, guard([](StartupSequence& s) { s.continuation(); }));
        host_.loadLocalStorageData();
        host_.buildTheme();
        return;
    }
    // A rerun: the loading indicator and the configuration request come first,
    // the local files are read again behind them.
    continuation();
    host_.loadLocalStorageData();
    host_.buildTheme();
}

void StartupSequence::continuation() {
    host_.disposeLoading();
    host_.showLoading();
    host_.showBackground();
    languageCheck();
}

void StartupSequence::languageCheck() {
    // -1 stands for no language chosen yet.
    if (host_.language() != -1) {
        configuration();
        return;
    }
    state_ = State::LanguageChoice;
    host_.hideLoading();
    // The back key on the language screen quits at once, without asking.
    auto handle = std::make_shared<StartupHost::Handle>(0);
    *handle = host_.addBackHandler(guard([handle](StartupSequence& s) {
        // The handle is known only after addBackHandler() has returned, when this lambda already
        // exists. Both lambdas therefore share a cell that the assignment fills, and read it when
        // they run.
        s.host_.removeBackHandler(*handle);
        s.host_.quit();
    }));
    host_.showLanguageScreen(guard([handle](StartupSequence& s) {
        s.host_.removeBackHandler(*handle);
        s.host_.removeLanguageScreen();
        s.host_.showLoading();
        s.configuration();
    }));
}

void StartupSequence::configuration() {
    state_ = State::Configuration;
    host_.getConfig(
        host_.languageCode(), host_.configVersion(),
        guard([](StartupSequence& s, const nlohmann::json& data) {
            s.host_.applyConfig(data);
            s.assets();
        }),
        guard([](StartupSequence& s, const ServerError& error) {
            s.host_.hideLoading();
            // Both conditions are needed. With a cached version 7 a bad request goes on to the
            // assets, but any other error offers a retry; with version 0 there is nothing to fall
            // back on, so a bad request offers one too.
            if (error.id == ServerError::BAD_REQUEST_ERROR && s.host_.configVersion() > 0) {
                // The back end refused the request but a configuration is cached: go on with it.
                s.assets();
                return;
            }
            s.offerRetry(error, State::ConfigurationRetry, &StartupSequence::configuration);
        }));
}

// The retry button calls repeat within the same generation, and that step sets state_ anew, so
// retryState lasts only while the dialog waits.
void StartupSequence::offerRetry(const ServerError& error, State retryState, void (StartupSequence::*repeat)()) {
    state_ = retryState;
    // Start-up's own back-key handler sits under the dialog's; either button
    // of the dialog takes it away again.
    auto handle = std::make_shared<StartupHost::Handle>(0);
    auto removeHandler = [handle](StartupSequence& s) {
        // Zero means no handler is held, so a second call removes nothing.
        if (*handle) s.host_.removeBackHandler(*handle);
        *handle = 0;
    };
    *handle = host_.addBackHandler(guard([removeHandler](StartupSequence& s) {
        removeHandler(s);
        s.host_.quit();
    }));
    host_.showRetry(error, guard([repeat](StartupSequence& s) {
                        s.host_.showLoading();
                        (s.*repeat)();
                    }),
                    guard([](StartupSequence& s) { s.host_.quit(); }), guard(removeHandler));
}

void StartupSequence::assets() {
    state_ = State::Assets;
    std::weak_ptr<StartupSequence> weak = weak_from_this();
    host_.loadAssetFolders(
        [weak] {
            // A size mismatch holds for the rest of the process, whichever chain saw it.
            if (auto self = weak.lock()) self->sizeMismatch_ = true;
        },
        guard([](StartupSequence& s) {
            s.host_.loadSounds();
            s.updateTest();
        }));
}

void StartupSequence::updateTest() {
    // The comparison is strict: an announced client version of 3.211 passes and 3.212 forces the
    // update.
    if (host_.appVersionAvailable() > CLIENT_VERSION || host_.appPlatformVersionAvailable() > PLATFORM_VERSION ||
        sizeMismatch_) {
        host_.hideLoading();
        host_.forceUpdate();
        // Set after forceUpdate(), so a fence() called from within it cannot leave Stopped as the
        // final state.
        state_ = State::ForcedUpdate;
        return;
    }
    tokenLookup();
}

void StartupSequence::tokenLookup() {
    state_ = State::TokenLookup;
    // No callback is pending after this return, so the chain goes no further by itself.
    if (host_.noNativeRuntime()) return;
    if (auto token = host_.loadToken()) {
        loginState(token);
        return;
    }
    // The one-time look-up of a token by device id would hand any account's
    // token to whoever names its device id over an unauthenticated
    // connection; it is not made, and a player without a token is welcomed
    // and signs up or plays as a guest.
    host_.toast(WELCOME_TOAST, 1);
    loginState(std::nullopt);
}

void StartupSequence::loginState(const std::optional<std::string>& token) {
    // The host gets the token, or its absence, before it is asked about the login. The branch
    // rests on loggedIn(), not on whether a token was found.
    host_.setToken(token);
    if (host_.loggedIn()) {
        host_.startPush();
        applicationData();
        return;
    }
    signUp();
}

void StartupSequence::signUp() {
    state_ = State::SignUp;
    host_.hideLoading();
    // No guard() here: the resume opens a generation of its own and must work even if the current
    // one changed while the sign-up was open.
    std::weak_ptr<StartupSequence> weak = weak_from_this();
    host_.openSignUp([weak](double rotation) {
        if (auto self = weak.lock()) self->resumeAfterSignUp(rotation);
    });
}

void StartupSequence::resumeAfterSignUp(double rotation) {
    // Makes older guarded answers stale, so an application data request sent before the sign-up
    // cannot open the main menu beside the new one.
    newGeneration();
    host_.disposeLoading();
    // NaN becomes nullopt, so the host never receives it as an angle.
    host_.showLoading(std::isnan(rotation) ? std::nullopt : std::optional<double>(rotation), true);
    applicationData();
}

void StartupSequence::applicationData() {
    state_ = State::ApplicationData;
    host_.getAppInit(guard([](StartupSequence& s, const nlohmann::json& data) { s.applyAppInit(data); }),
                     guard([](StartupSequence& s, const ServerError& error) {
                         // Only a network error is worth repeating as it stands; every other error
                         // leads to sign-up, which hides the loading indicator itself.
                         if (ServerUtils::isNetworkError(error)) {
                             s.host_.hideLoading();
                             s.offerRetry(error, State::ApplicationDataRetry, &StartupSequence::applicationData);
                             return;
                         }
                         s.signUp();
                     }));
}

namespace {
// The pointer refers into data and is valid only as long as data is. A key holding a JSON null
// still gives a non-null pointer, so callers test the type as well.
const nlohmann::json* member(const nlohmann::json& data, const char* key) {
    if (!data.is_object()) return nullptr;
    auto it = data.find(key);
    return it == data.end() ? nullptr : &*it;
}
// Gives nullopt for a missing key, a wrong type or a non-finite value; the string "12" is not
// converted.
std::optional<double> number(const nlohmann::json& data, const char* key) {
    const auto* v = member(data, key);
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}
} // namespace

// Every field is optional: one that is missing or of the wrong type is passed over, and the main
// menu opens all the same.
void StartupSequence::applyAppInit(const nlohmann::json& data) {
    host_.hideLoading();
    if (const auto* ud = member(data, "ud"); ud && ud->is_object()) {
        host_.updateUser(*ud);
        if (auto id = number(*ud, "id")) host_.setPushUserId(static_cast<std::int64_t>(*id));
    }
    if (const auto* fc = member(data, "fc"); fc && fc->is_object()) host_.updateFriends(*fc);
    // Called even when no friends object came.
    host_.friendsReady(number(data, "t"));
    if (const auto* h = member(data, "h"); h && h->is_array()) {
        for (const auto& id : *h) {
            if (!id.is_number_integer()) {
                Log::ee("start-up: an honor id that is not an integer was skipped");
                continue;
            }
            // The remainder lies between -2147483646 and 2147483646, so the cast to 32 bits keeps
            // its value; 2147483650 becomes 3.
            const auto honorId = static_cast<std::int32_t>(id.get<std::int64_t>() % 2147483647);
            if (!host_.showHonor(honorId)) Log::ee("start-up: honor $$ is not in the catalogue and was skipped", honorId);
        }
    }
    // The offset goes first because a countdown such as that of TournamentTimers::start() adds
    // twice the offset once, at its start: 100 s with an offset of 60 runs for 220 s.
    if (auto ttlo = number(data, "ttlo")) host_.setTournamentOffset(*ttlo);
    if (auto tt = number(data, "tt")) host_.startTournamentTimer(*tt);
    const double tl = number(data, "tl").value_or(0);
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined. 2.9 becomes 2, while -1 and 3000000000 become 0.
    const int league = (tl >= 0 && tl <= 2147483647.0) ? static_cast<int>(tl) : 0;
    const double news = number(data, "nt").value_or(-1);
    state_ = State::MainMenu;
    host_.openMainMenu(league, news);
}
