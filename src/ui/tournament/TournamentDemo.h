#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

class ITournamentBackend;

// The scene behind `client --demo tournament`: the league screen with its
// three countdowns ("leagues"), then the bracket of league 2 before the
// start ("before"), during round 2 with the round highlighted ("round"), at
// the break before round 4 ("break"), after the final with its medals
// ("final"), and the stay warning over a round ("stay"). The bracket's
// answers come from a script in this process, on the device clock.
class TournamentDemo : public std::enable_shared_from_this<TournamentDemo> {
public:
    static const std::vector<std::string>& stepNames();
    // Builds the toolkit's managers and layers on the stage, loads the
    // pictures, then shows `firstStep` (the first one when empty or unknown).
    // `language` is 1 English, 2 Farsi.
    static std::shared_ptr<TournamentDemo> start(const std::shared_ptr<platform::Stage>& stage, int language,
                                                 const std::string& firstStep = {});
    // Takes the screens down while the application still stands.
    ~TournamentDemo();
    void backKey();
    bool ready() const { return ready_; }
    const std::string& currentStep() const;
    void show(std::size_t step);

    // The answer of a step at Unix time `now` (what the script sends).
    static nlohmann::json answerFor(const std::string& step, double now, int language);
    // A whole bracket whose first `decidedRounds` rounds are decided; the
    // player (id 12) starts in slot 16 of the first round.
    static nlohmann::json bracket(int decidedRounds);

private:
    std::shared_ptr<platform::Stage> stage_;
    std::shared_ptr<ITournamentBackend> backend_;
    std::size_t step_ = 0;
    bool ready_ = false;
};
