#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

class PlayWithFriendScreen;

// The scene behind `client --demo friends [--lang en|frs] [--step NAME]`: the
// friends club, its search with results and errors, the chat popup with a
// conversation and the challenge cards, over a seeded friends club and a
// back end in memory. No service is reached.
class FriendsDemo : public std::enable_shared_from_this<FriendsDemo> {
public:
    static const std::vector<std::string>& stepNames();
    static std::shared_ptr<FriendsDemo> start(const std::shared_ptr<platform::Stage>& stage, int language,
                                              const std::string& step = {});
    bool ready() const { return ready_; }
    // The step has shown all it will show (answers in).
    bool settled() const;
    const std::string& step() const { return step_; }
    void backKey();
    std::shared_ptr<PlayWithFriendScreen> club() const;

private:
    void show();
    std::shared_ptr<platform::Stage> stage_;
    std::string step_;
    bool ready_ = false;
    int framesShown_ = 0;
};
