#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/FrameClock.h"

class AdvancedAssetManager;
class PoolWorld;
namespace platform {
class Container;
}

// What a table world is drawn with: the asset manager its pictures come
// from, the layout direction (+1 left to right, -1 right to left) and the
// clock of the balls' animations (the main one when null). Made by `create`,
// whose `attach` keeps the values given there.
struct WorldDrawing {
    std::shared_ptr<AdvancedAssetManager> assets;
    int orientation = 1;
    platform::FrameClock* clock = nullptr;

    // Builds the world's display container: the table drawing, then the
    // layers of shadows, ball pictures and rings, with the balls' textures
    // and drawing factory in the world's context; sets `undraw` to what takes
    // the container off the display list. Held as a function, so the world
    // itself builds and links without the display list.
    using Attach = std::function<std::shared_ptr<platform::Container>(PoolWorld& world, const std::string& table,
                                                                      std::function<void()>& undraw)>;
    Attach attach;

    static std::shared_ptr<WorldDrawing> create(std::shared_ptr<AdvancedAssetManager> assets, int orientation,
                                                platform::FrameClock* clock = nullptr);
};
