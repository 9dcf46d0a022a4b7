#pragma once
#include <functional>
#include <string>

// The two quick popups a match asks of the popup stack.
class IQuickPopups {
public:
    using Action = std::function<void()>;
    virtual ~IQuickPopups() = default;
    // A notification with an OK button that removes it, then runs onDone (if any).
    virtual void quickAlert(const std::string& message, const std::string& title, Action onDone) = 0;
    // OK and cancel each remove the popup and then run onYes or onNo. A close
    // without an answer (the back key) runs onDismissed, so the asker never
    // waits for ever.
    virtual void quickConfirm(const std::string& message, const std::string& title, Action onYes, Action onNo,
                              Action onDismissed) = 0;
};
