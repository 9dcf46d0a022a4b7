/*
 * Stands in for the platform underneath StartupSequence and stays passive: a load or a request
 * stores its completion here and returns, and the chain moves on when a test fires that
 * completion. Loads keep theirs in a Done field, server calls queue in `requests`, and dialogs and
 * back-key handlers have containers of their own. The logo's fade is the exception, since it ends
 * through `clock` as the test advances time. The sequence's questions are answered from plain
 * fields, which a test sets before the step that reads them.
 */
#pragma once
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/FrameClock.h"
#include "startup/StartupHost.h"

// A start-up host whose loads and answers the test delivers by hand. Every
// call is written to `journal`, so a test sees the order of the steps.
struct FakeStartupHost : StartupHost {
    struct Request {
        std::string what;
        OnData onData;
        OnFail onFail;
    };

    // Plain getters such as language(), setAppInitCallback and the back-handler calls leave no
    // entry, so an exact comparison of the journal says nothing about them.
    std::vector<std::string> journal;
    platform::FrameClock clock;  // drives the logo's wait and fade

    // What the host answers.
    double launchSeconds = 1.0;
    // With -1 the sequence stops at the language screen; the default 1 takes it straight to the
    // configuration.
    int lang = 1;
    int pickedLanguage = 1;
    double cachedConfigVersion = 0;
    double appVersion = 3.211;
    double platformVersion = 1.02;
    bool noRuntime = false;
    std::optional<std::string> storedToken;
    bool mismatchWhileLoading = false;
    std::vector<std::int32_t> catalogue{1, 2, 3};

    // Pending completions.
    Done logoLoaded, preloadLoaded, assetsLoaded, sizeMismatch, languagePicked;
    // Kept in the order they were made. Fencing a chain does not withdraw its request, so a stale
    // one stays at the front until a test answers it.
    std::vector<Request> requests;
    std::function<void(double)> signUpContinuation, appInitCallback;
    struct Retry {
        Done retry, cancel, anyButton;
    };
    std::vector<Retry> retries;
    std::map<Handle, Done> backHandlers;
    Handle nextHandle = 1;
    bool logo = false;
    // Doubles as the login state: loggedIn() is true exactly while this holds a value.
    std::optional<std::string> token;
    int quits = 0;

    void add(const std::string& s) { journal.push_back(s); }
    int count(const std::string& s) const {
        int n = 0;
        for (const auto& j : journal) n += j == s;
        return n;
    }
    bool has(const std::string& s) const { return count(s) > 0; }
    std::ptrdiff_t indexOf(const std::string& s) const {
        for (std::size_t i = 0; i < journal.size(); ++i)
            if (journal[i] == s) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    // The field is emptied before the call, so a completion runs once and may store a new one in
    // the same field. An empty field is skipped silently, which leaves the chain where it was.
    static void run(Done& d) {
        if (auto f = std::exchange(d, nullptr)) f();
    }
    // Answers the oldest request still open whose name starts with `what`.
    bool answer(const std::string& what, const nlohmann::json& data = nlohmann::json::object()) {
        for (auto it = requests.begin(); it != requests.end(); ++it) {
            if (it->what.rfind(what, 0) == 0) {
                // Copied out and erased before the call, because the callback may send the next
                // request and so grow the vector under the iterator. The return value tells that
                // an answer was delivered, not that the chain used it.
                auto r = *it;
                requests.erase(it);
                r.onData(data);
                return true;
            }
        }
        return false;
    }
    bool fail(const std::string& what, std::int32_t id) {
        for (auto it = requests.begin(); it != requests.end(); ++it) {
            if (it->what.rfind(what, 0) == 0) {
                auto r = *it;
                requests.erase(it);
                r.onFail(ServerError(id));
                return true;
            }
        }
        return false;
    }
    void pressBack() {
        if (backHandlers.empty()) {
            add("back:nothing");
            return;
        }
        // Handles grow, so the last key is the newest handler. It is copied because a handler may
        // remove itself from the map while it runs.
        auto h = std::prev(backHandlers.end())->second;
        h();
    }

    void loadLogoImages(Done loaded) override {
        add("loadLogo");
        logoLoaded = std::move(loaded);
    }
    void showLogo() override {
        add("showLogo");
        logo = true;
    }
    bool logoShown() const override { return logo; }
    void fadeOutLogo(double wait, Done gone) override {
        add("fadeOutLogo:" + std::to_string(wait));
        // The fade lasts one second after the wait: a wait of 2.5 fires at 3.5 s on the clock. The
        // logo counts as gone before `gone` runs, so whatever follows already sees logoShown() as
        // false.
        clock.delayCall(
            [this, gone] {
                logo = false;
                add("logoGone");
                gone();
            },
            wait + 1.0);
    }
    void loadPreloadImages(Done loaded) override {
        add("preload");
        preloadLoaded = std::move(loaded);
    }
    double secondsSinceLaunch() const override { return launchSeconds; }
    void loadLocalStorageData() override { add("loadLocal"); }
    void buildTheme() override { add("theme"); }
    void showLoading(std::optional<double> rotation, bool fullDim) override {
        // A rotation of 42 with full dimming gives "showLoading:42:dim"; without a rotation the
        // number and its colon are left out. The cast needs a finite value, so a NaN has to become
        // an empty optional before it gets here.
        add(std::string("showLoading") + (rotation ? ":" + std::to_string(int(*rotation)) : "") + (fullDim ? ":dim" : ""));
    }
    void hideLoading() override { add("hideLoading"); }
    void disposeLoading() override { add("disposeLoading"); }
    void showBackground() override { add("background"); }
    int language() const override { return lang; }
    std::string languageCode() const override { return lang == 2 ? "frs" : "en"; }
    void showLanguageScreen(Done picked) override {
        add("languageScreen");
        // The language changes before `picked` runs, because the configuration request that
        // follows asks for languageCode(). `pickedLanguage` is read at the moment of the pick, not
        // when the screen opens.
        languagePicked = [this, picked] {
            lang = pickedLanguage;
            picked();
        };
    }
    void removeLanguageScreen() override { add("removeLanguageScreen"); }
    double configVersion() const override { return cachedConfigVersion; }
    void getConfig(const std::string& code, double version, OnData onData, OnFail onFail) override {
        // The name carries the arguments, so "getConfig:en:0" pins language and version, while
        // answer("getConfig") still finds it by its prefix.
        const std::string what = "getConfig:" + code + ":" + std::to_string(int(version));
        add(what);
        requests.push_back({what, std::move(onData), std::move(onFail)});
    }
    void applyConfig(const nlohmann::json&) override { add("applyConfig"); }
    double appVersionAvailable() const override { return appVersion; }
    double appPlatformVersionAvailable() const override { return platformVersion; }
    void loadAssetFolders(Done mismatch, Done loaded) override {
        add("loadAssets");
        sizeMismatch = std::move(mismatch);
        assetsLoaded = std::move(loaded);
    }
    // Completes the asset load (reporting a size mismatch first when asked).
    void finishAssets() {
        // The mismatch is reported while the load is still open, so the sequence knows of it by
        // the time the loaded callback decides how to go on.
        if (mismatchWhileLoading && sizeMismatch) sizeMismatch();
        run(assetsLoaded);
    }
    void loadSounds() override { add("loadSounds"); }
    void forceUpdate() override { add("forceUpdate"); }
    bool noNativeRuntime() const override { return noRuntime; }
    std::optional<std::string> loadToken() override {
        add("loadToken");
        return storedToken;
    }
    void toast(const std::string& text, int length) override { add("toast:" + text + ":" + std::to_string(length)); }
    void setToken(const std::optional<std::string>& t) override {
        add(t ? "setToken" : "setToken:none");
        token = t;
    }
    bool loggedIn() const override { return token.has_value(); }
    void startPush() override { add("startPush"); }
    void openSignUp(std::function<void(double)> continuation) override {
        add("openSignUp");
        signUpContinuation = std::move(continuation);
    }
    void setAppInitCallback(std::function<void(double)> c) override { appInitCallback = std::move(c); }
    void getAppInit(OnData onData, OnFail onFail) override {
        add("getAppInit");
        requests.push_back({"getAppInit", std::move(onData), std::move(onFail)});
    }
    void updateUser(const nlohmann::json&) override { add("updateUser"); }
    void setPushUserId(std::int64_t id) override { add("pushUserId:" + std::to_string(id)); }
    void updateFriends(const nlohmann::json&) override { add("updateFriends"); }
    void friendsReady(std::optional<double> t) override {
        add(t ? "friendsReady:" + std::to_string(std::llround(*t)) : "friendsReady");
    }
    bool showHonor(std::int32_t id) override {
        // An id outside the catalogue returns false and leaves no trace in the journal, so a
        // skipped honor shows as a gap.
        for (auto c : catalogue) {
            if (c == id) {
                add("honor:" + std::to_string(id));
                return true;
            }
        }
        return false;
    }
    void setTournamentOffset(double s) override { add("tourOffset:" + std::to_string(std::llround(s))); }
    void startTournamentTimer(double s) override { add("tourStart:" + std::to_string(std::llround(s))); }
    void openMainMenu(int league, double news) override {
        add("mainMenu:" + std::to_string(league) + ":" + std::to_string(std::llround(news)));
    }
    Handle addBackHandler(Done handler) override {
        // Handles are not reused, which keeps the map in order of registration for pressBack().
        const Handle h = nextHandle++;
        backHandlers[h] = std::move(handler);
        return h;
    }
    void removeBackHandler(Handle h) override { backHandlers.erase(h); }
    void showRetry(const ServerError& error, Done retry, Done cancel, Done anyButton) override {
        add("retryDialog:" + std::to_string(error.id));
        retries.push_back({std::move(retry), std::move(cancel), std::move(anyButton)});
    }
    // The dialog's OK: every pending retry runs (the dialog's own back-key
    // handler is not modelled; the back key reaches start-up's).
    void retryOk() {
        // The list is taken out first, so a dialog opened by a retry that fails again waits for
        // the next press instead of running in this loop. `anyButton` comes before the button's
        // own action.
        auto all = std::exchange(retries, {});
        for (auto& r : all) {
            if (r.anyButton) r.anyButton();
            if (r.retry) r.retry();
        }
    }
    void retryCancel() {
        auto all = std::exchange(retries, {});
        for (auto& r : all) {
            if (r.anyButton) r.anyButton();
            if (r.cancel) r.cancel();
        }
    }
    void quit() override {
        add("quit");
        // Counts the request and returns, so a test can go on using the host after a quit.
        ++quits;
    }
};
