#pragma once
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Quad.h"

// The line from a slot to the slot its winner goes to: a dark bar 4 units
// thick whose left end is its pivot, turned to an angle and stretched to a
// length. It is drawn at 0.7 of the alpha it is given.
class ArrowSprite : public platform::Container {
public:
    static constexpr float THICKNESS = 4;
    static constexpr float ALPHA_FACTOR = 0.7f;
    // The bar stops this far short of the two cards' edges, so that its
    // thickness never reaches onto them.
    static constexpr float EDGE_GAP = 2;

    static std::shared_ptr<ArrowSprite> create();
    // Points the bar from its pivot to (dx, dy).
    void pointTo(float dx, float dy);
    void setArrowAlpha(float alpha) { setAlpha(alpha * ALPHA_FACTOR); }
    float length() const { return length_; }

private:
    std::shared_ptr<platform::Quad> bar_;
    float length_ = 0;
};
