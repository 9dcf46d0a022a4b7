/*
 * Reserves an area of a given size and keeps three animated dots at its middle.
 */
#pragma once
#include <memory>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Image.h"

// Three bouncing dots centred in an area: the footer of paged lists.
class TinyLoadingIndicator : public platform::Container {
public:
    TinyLoadingIndicator(float width, float height);
    // Creates and starts in one step; an indicator made with the constructor alone stands still,
    // because start is private.
    static std::shared_ptr<TinyLoadingIndicator> create(float width, float height) {
        auto t = std::make_shared<TinyLoadingIndicator>(width, height);
        t->start();
        return t;
    }
    float width() override { return w_; }
    float height() override { return h_; }
    void dispose() override;
    const std::shared_ptr<platform::Container>& dots() const { return dots_; }
    // The index must be 0, 1 or 2.
    const std::shared_ptr<platform::Image>& dot(int i) const { return dot_[i]; }

private:
    void start();
    float w_, h_;
    std::shared_ptr<platform::Container> dots_;
    std::shared_ptr<platform::Image> dot_[3];
};
