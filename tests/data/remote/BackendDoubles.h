/*
 * Lets a test play the server and the player by hand. The code under test calls the interface
 * methods, which store the request, popup or handler with its callback; the test then fires those
 * callbacks through answer(), finishRemoval() or backKey(). No request, popup exit or key press
 * completes by itself, so the test fixes the order of events.
 */
#pragma once
// Doubles for the back-end client's tests: a transport that records every
// request and answers only when the test says so, and popup and screen
// controllers that record what the core asks of them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/remote/IHttpTransport.h"
#include "ui/popups/IPopupController.h"
#include "ui/screen/IScreenController.h"

struct CapturedRequest {
    std::string method;
    std::string url;
    platform::HttpFields fields;
    IHttpTransport::Callback done;

    // Gives the first match. Null means the field was not sent, which differs from a field sent
    // empty.
    std::optional<std::string> field(const std::string& key) const {
        for (const auto& [k, v] : fields)
            if (k == key) return v;
        return std::nullopt;
    }
};

class ScriptedTransport : public IHttpTransport {
public:
    void postForm(const std::string& url, const platform::HttpFields& fields, Callback done) override {
        requests.push_back({"POST", url, fields, std::move(done)});
    }
    void get(const std::string& url, Callback done) override { requests.push_back({"GET", url, {}, std::move(done)}); }

    // Answers the oldest unanswered request.
    void answer(platform::HttpResponse response) {
        // A failed ASSERT leaves this method but not the calling test, which goes on with the
        // failure recorded.
        ASSERT_LT(answered, requests.size());
        // The callback is moved out and the index advanced before the call, because the callback
        // may send another request and so reallocate the list. Answered requests stay in the list
        // without their callback.
        auto done = std::move(requests[answered++].done);
        if (done) done(response);
    }
    void answerBody(const std::string& body, long status = 200) {
        platform::HttpResponse r;
        r.status = status;
        r.body = body;
        answer(r);
    }
    void fail(platform::HttpFailure kind) {
        platform::HttpResponse r;
        r.failure = kind;
        r.detail = "scripted failure";
        answer(r);
    }
    std::vector<CapturedRequest> requests;
    // Index of the next request to answer. A test that clears the requests after an answer has to
    // set this back to zero.
    std::size_t answered = 0;
};

struct RecordingPopups : IPopupController {
    std::vector<std::string> journal;
    struct Sticky {
        PopupId id;
        std::string message, title;
        Action ok, cancel, purged;
    };
    std::vector<Sticky> sticky;       // shown and not yet removed
    std::vector<std::pair<PopupId, Action>> removing;  // exits under way
    PopupId nextId = 1;

    void purge() override {
        journal.push_back("purge");
        // Both lists are emptied before the callbacks run, so a popup shown from a purged callback
        // survives the purge. Exits under way are dropped without calling their callback.
        auto shown = std::move(sticky);
        sticky.clear();
        removing.clear();
        for (auto& s : shown)
            if (s.purged) s.purged();
    }
    // The action is discarded; of the popups shown here, the sticky ones alone keep their
    // callbacks for a test to fire.
    void showNotification(const std::string& m, const std::string& t, Action) override {
        journal.push_back("notify:" + t + "|" + m);
    }
    void showConfirmation(const std::string& m, const std::string& t, Action, Action) override {
        journal.push_back("confirm:" + t + "|" + m);
    }
    void showBan(double s, const std::string& text) override {
        // The seconds are cut to a whole number, so 3600.0 with the text "x" is logged as
        // "ban:3600:x".
        journal.push_back("ban:" + std::to_string(static_cast<long long>(s)) + ":" + text);
    }
    void showUpdate(Action) override { journal.push_back("update"); }
    void showCurrencyRecieved(const std::string&, const std::string&, const std::string&) override {
        journal.push_back("currency");
    }
    PopupId showStickyConfirmation(const std::string& m, const std::string& t, Action ok, Action cancel,
                                   Action purged) override {
        journal.push_back("sticky:" + t);
        sticky.push_back({nextId, m, t, std::move(ok), std::move(cancel), std::move(purged)});
        return nextId++;
    }
    void removePopup(PopupId id, Action onRemoved) override {
        journal.push_back("remove");
        // The popup stays in the sticky list until finishRemoval(), as it would during an exit
        // animation.
        removing.emplace_back(id, std::move(onRemoved));
    }
    // The exit animation of the oldest removal ends.
    void finishRemoval() {
        ASSERT_FALSE(removing.empty());
        // Id and callback are taken out before the entry is erased. The callback runs last, when
        // the popup is gone from both lists, so it may show or remove others.
        auto [id, done] = std::move(removing.front());
        removing.erase(removing.begin());
        std::erase_if(sticky, [id = id](const Sticky& s) { return s.id == id; });
        if (done) done();
    }
    // Points into the vector, so it must not be kept across a call that shows or removes a sticky
    // popup.
    Sticky* top() { return sticky.empty() ? nullptr : &sticky.back(); }
};

struct RecordingScreens : IScreenController {
    std::vector<std::string> journal;
    std::vector<std::pair<Handle, BackHandler>> handlers;
    Handle next = 1;
    void purge() override {
        journal.push_back("purge");
        handlers.clear();
    }
    void openSignUp(std::function<void(double)>) override { journal.push_back("signup"); }
    Handle addOnBackPressCallback(BackHandler h) override {
        handlers.emplace_back(next, std::move(h));
        return next++;
    }
    void removeOnBackPressCallback(Handle h) override {
        std::erase_if(handlers, [h](const auto& p) { return p.first == h; });
    }
    // The back key: the topmost handler only.
    void backKey() {
        if (handlers.empty()) return;
        // Works on a copy, because the handler may unregister itself while it runs and would
        // otherwise destroy the function being executed.
        auto h = handlers.back().second;
        h();
    }
};
