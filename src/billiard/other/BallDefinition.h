#pragma once
#include <string>

// The small immutable record that describes one ball.
class BallDefinition {
public:
    BallDefinition(unsigned index, double radius, std::string name)
        : index(index), textureIndex(index), name(std::move(name)), radius(radius) {}

    const unsigned index;
    // The index of the ball's picture in the texture lists; always the index.
    const unsigned textureIndex;
    const std::string name;
    const double radius;

    // "[name=" + name + "]"
    std::string toString() const { return "[name=" + name + "]"; }
};
