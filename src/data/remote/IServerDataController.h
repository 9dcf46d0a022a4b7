#pragma once
#include <optional>
#include <string>

// The back-end client as the application core uses it.
class IServerDataController {
public:
    virtual ~IServerDataController() = default;
    // Sets or clears the login token sent with every request.
    virtual void setToken(std::optional<std::string> token) = 0;
    virtual bool loggedIn() const = 0;
};
