#pragma once
#include <functional>
#include <memory>

class Config;
class FPSTracker;
class IBallRack;
class IGameSoundsController;
class IHonorCards;
class IHonorHolder;
class IHonorRequests;
class IMatchScreens;
class IQuickPopups;
class IRejoinRecord;
class PoolGame;
class UserPreferences;
struct Strings;
struct WorldDrawing;

// The application services a match calls. Any of them may be missing (a
// subsystem not yet installed, or a test that does not need it): the match
// then skips that call.
struct PoolGameServices {
    std::shared_ptr<UserPreferences> preferences;
    std::shared_ptr<Config> config;
    std::shared_ptr<IGameSoundsController> sounds;
    std::shared_ptr<IQuickPopups> popups;
    std::shared_ptr<IMatchScreens> screens;
    std::shared_ptr<IRejoinRecord> rejoin;
    std::shared_ptr<IHonorRequests> api;
    std::shared_ptr<IHonorCards> honorCards;
    std::shared_ptr<IHonorHolder> honors;
    const FPSTracker* fps = nullptr;
    // What the match's world is drawn with (headless when absent).
    std::shared_ptr<WorldDrawing> drawing;
    // The ball-return rack of the match's world.
    std::function<std::shared_ptr<IBallRack>(PoolGame&)> makeRack;
    // The texts of the current language (English when not given).
    std::function<const Strings&()> strings;

    // The services the application object holds, where they offer what the
    // match needs.
    static PoolGameServices fromApp();
};
