#pragma once
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

class PoolGame;
class TutorialHud;

// The scene of `client --demo tutorial`: the tutorial as a new player meets
// it, in the chosen language, with preferences kept in memory only (the
// player's own files are never touched). Escape is the back key.
class TutorialDemo : public std::enable_shared_from_this<TutorialDemo> {
public:
    static std::shared_ptr<TutorialDemo> start(const std::shared_ptr<platform::Stage>& stage, int language);
    ~TutorialDemo();
    bool ready() const { return game_ != nullptr; }
    void backKey();
    void layout(int width, int height);
    PoolGame* game() const { return game_.get(); }
    const std::shared_ptr<TutorialHud>& hud() const { return hud_; }

private:
    void build();
    std::shared_ptr<platform::Stage> stage_;
    std::shared_ptr<platform::Container> screens_, popups_, overlay_;
    std::unique_ptr<PoolGame> game_;
    std::shared_ptr<TutorialHud> hud_;
};
