#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"

// The scene behind `client --demo endgame`: the post-match sequence over a
// table, as a player sees it after an online match. "win" (the first step)
// brings a reward box of three cue shards and gold, a level-up and a used-up
// cue; "loss" loses 12 cups and also uses the cue up. Taps and the back key
// walk the sequence; when it has ended the other result follows.
class EndGameDemo : public std::enable_shared_from_this<EndGameDemo> {
public:
    static const std::vector<std::string>& stepNames();
    // Builds the toolkit's managers and layers on the stage, loads the
    // pictures, then starts `firstStep` (the first one when empty or
    // unknown). `language` is 1 English, 2 Farsi.
    static std::shared_ptr<EndGameDemo> start(const std::shared_ptr<platform::Stage>& stage, int language,
                                              const std::string& firstStep = {});
    void backKey();
    bool ready() const { return ready_; }
    const std::string& currentStep() const;

private:
    void show(std::size_t step);
    void watchForTheEnd(std::uint64_t generation);
    std::shared_ptr<platform::Stage> stage_;
    std::shared_ptr<platform::Container> screens_, popups_, overlay_;
    std::shared_ptr<platform::Image> table_;
    std::size_t step_ = 0;
    bool ready_ = false;
    std::uint64_t generation_ = 0;
};
