#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Stage.h"

// The scene behind `client --demo shop [--lang en|frs] [--step NAME]`: one
// shop view per step over a seeded player and a back end in memory that
// answers each path with the data a step gave it. No service is reached.
//
// Each shop folder registers its own steps in a function of its own, called
// by one line in ShopDemo::registerSteps.
class ShopDemo : public std::enable_shared_from_this<ShopDemo> {
public:
    struct Step {
        std::string name;
        // Runs once the pictures are loaded, over the seeded player.
        std::function<void(ShopDemo&)> show;
    };
    // Adds a step (a later step of the same name replaces it).
    static void addStep(std::string name, std::function<void(ShopDemo&)> show);
    static const std::vector<Step>& steps();
    static std::vector<std::string> stepNames();

    // Unknown or empty `step`: the first one. `language` is 1 English, 2 Farsi.
    static std::shared_ptr<ShopDemo> start(const std::shared_ptr<platform::Stage>& stage, int language,
                                           const std::string& step = {});

    // What the demo's back end answers for a path ("/buyEnergy"): a data
    // object, or the error codes. Without an entry it answers an empty object.
    void answer(const std::string& path, nlohmann::json data);
    void answerErrors(const std::string& path, std::vector<int> codes);
    // The forms posted so far, path and fields, in order.
    const std::vector<std::pair<std::string, std::map<std::string, std::string>>>& posted() const;

    bool ready() const { return ready_; }
    const std::string& step() const { return step_; }
    void backKey();

private:
    static void registerSteps();
    struct Backend;
    std::shared_ptr<Backend> backend_;
    std::shared_ptr<platform::Stage> stage_;
    std::string step_;
    bool ready_ = false;
};

// The frame's own steps (hub, energy shop, a confirmation, an error).
void registerShopFrameDemoSteps();
