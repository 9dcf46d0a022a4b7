#pragma once
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

class GameScreen;
class PoolGame;
class TutorialHud;

// The scene of `client --demo tutorial`: the tutorial as a new player meets
// it, on the game screen, in the chosen language, with preferences kept in
// memory only (the player's own files are never touched). Escape is the back key.
class TutorialDemo : public std::enable_shared_from_this<TutorialDemo> {
public:
    static std::shared_ptr<TutorialDemo> start(const std::shared_ptr<platform::Stage>& stage, int language);
    bool ready() const { return game() != nullptr; }
    void backKey();
    void layout(int width, int height);
    std::shared_ptr<GameScreen> screen() const;
    PoolGame* game() const;
    std::shared_ptr<TutorialHud> hud() const;

private:
    std::shared_ptr<platform::Stage> stage_;
    std::shared_ptr<platform::Container> popups_, overlay_;
};
