#pragma once
#include <cstdint>
#include <functional>

// What the application core asks of the screen stack and its back-key stack.
class IScreenController {
public:
    using BackHandler = std::function<void()>;
    using Handle = std::uint64_t;
    virtual ~IScreenController() = default;

    // Drops every back-key handler, removes and disposes every screen, clears ignoreBackPress.
    virtual void purge() = 0;
    // Opens the sign-up screen; after a login it runs the continuation with
    // the spinner's rotation (NaN when none was shown).
    virtual void openSignUp(std::function<void(double)> continuation) = 0;
    virtual Handle addOnBackPressCallback(BackHandler handler) = 0;
    virtual void removeOnBackPressCallback(Handle handle) = 0;
};
