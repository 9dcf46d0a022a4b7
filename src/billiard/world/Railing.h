#pragma once
#include <string>

#include "billiard/world/ICollidable.h"

// One cushion: its name ("topLeft", ...). Its text form, which the match's
// contact log prints, is "railing_" followed by the name.
class Railing : public ICollidable {
public:
    explicit Railing(std::string name) : name(std::move(name)) {}
    const std::string name;
    std::string toString() const { return "railing_" + name; }
};
