#pragma once
#include <functional>
#include <memory>
#include <string>

class EditTextPopup;

// The own profile's username change: opens `EditTextPopup` with the name
// shown and the price of the change, sends the new name, applies the
// answer's user data and reports the price of the next change.
class UsernameChange {
public:
    // `onChanged(nextPrice)` runs after the back end took the new name and the
    // user data show it, before the popup leaves.
    static std::shared_ptr<EditTextPopup> open(const std::string& shownName, int price,
                                               std::function<void(int nextPrice)> onChanged);
    // The popup's done action: closes it for the unchanged name, else sends.
    static void submit(const std::shared_ptr<EditTextPopup>& popup, const std::string& name,
                       std::function<void(int nextPrice)> onChanged);
};
