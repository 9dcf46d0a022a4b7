#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

// The scene behind `client --demo popups`: every popup, busy view, counter,
// toast and honor card in turn, in the chosen language. The back key closes
// the top popup; on a step without a popup it moves on.
class PopupsDemo : public std::enable_shared_from_this<PopupsDemo> {
public:
    static const std::vector<std::string>& stepNames();
    // Builds the application's toolkit managers and layers on the stage,
    // loads the pictures, then shows `firstStep` (the first one when empty or
    // unknown). `language` is 1 English, 2 Farsi.
    static std::shared_ptr<PopupsDemo> start(const std::shared_ptr<platform::Stage>& stage, int language,
                                             const std::string& firstStep = {});
    // Runs the application's back key.
    void backKey();
    bool ready() const { return ready_; }
    const std::string& currentStep() const;
    // The parts a step shows (window tests probe them).
    const std::vector<std::shared_ptr<platform::DisplayObject>>& parts() const { return parts_; }

private:
    void show(std::size_t step);
    void next();
    void clear();
    std::shared_ptr<platform::Stage> stage_;
    std::shared_ptr<platform::Container> screens_, popups_, overlay_;
    std::size_t step_ = 0;
    bool ready_ = false;
    std::vector<std::shared_ptr<platform::DisplayObject>> parts_;
    std::uint64_t generation_ = 0;
};
