#pragma once
#include <functional>

#include "data/remote/ServerError.h"

// Which back-end failures are network failures, and the one retry dialog the
// whole application shares for them.
//
// The dialog keeps every failure handed over while it is up: OK repeats all
// of them (once the dialog has left the screen); cancel and the back key run
// every button action and then one cancel action, the first failure's that
// has one, and the dialog stays. A failure handed over while the dialog is
// leaving after OK is repeated with the others.
class ServerUtils {
public:
    using Action = std::function<void()>;

    // Ids -7, -10, -20, -30 and -40.
    static bool isNetworkError(const ServerError& error);
    // Shows the dialog, or adds the failure to the one that is up. Each action
    // may be empty; the error itself is not read.
    static void handleNetworkError(const ServerError& error, Action retry = nullptr, Action cancel = nullptr,
                                   Action onAnyButton = nullptr);
    // True while the dialog is up (until its exit after OK has finished or a
    // purge has taken it).
    static bool isErrorHandled();
    // How many failures the dialog holds.
    static std::size_t pendingCount();

    // Forgets the dialog without touching the popups (tests, a new App).
    static void reset();
};
