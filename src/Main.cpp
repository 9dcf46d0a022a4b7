// The desktop entry point: parses the runtime's options and runs the frame loop.
#include <cstdio>
#include <string>

#include "billiard/demo/MatchDemo.h"
#include "data/remote/BackendAddress.h"
#include "lang/LanguageManager.h"
#include "platform/display/DisplayDemo.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"

// Returns 2 when the command line is refused, 1 when the runtime fails to start, and otherwise the
// frame loop's own result.
int main(int argc, char** argv) {
    platform::RuntimeOptions options;
    std::string error;
    if (!platform::RuntimeOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "client: %s\n", error.c_str());
        return 2;
    }
    // --backend URL: a loopback back end (debug and local test builds only).
    if (!BackendAddress::applyArguments(options.extra, error)) {
        std::fprintf(stderr, "client: %s\n", error.c_str());
        return 2;
    }
    // Declared before the stage and the demo, so it is destroyed after both of them.
    platform::Runtime runtime(options);
    if (!runtime.ok()) {
        std::fprintf(stderr, "client: %s\n", runtime.error().c_str());
        return 1;
    }
    runtime.setBackKeyHandler([&runtime] { runtime.quit(); });
    // --demo display: the display list's demo scene (used by its screenshot tests).
    std::shared_ptr<platform::Stage> demoStage;
    // Comparing i + 1 with the size keeps the value's index in range and also copes with an empty
    // list, where size() - 1 would wrap around. A trailing "--demo" without a value is passed
    // over.
    for (std::size_t i = 0; i + 1 < options.extra.size(); ++i)
        if (options.extra[i] == "--demo" && options.extra[i + 1] == "display" && !demoStage) {
            demoStage = platform::Stage::create(static_cast<float>(runtime.width()),
                                                static_cast<float>(runtime.height()), platform::DisplayDemo::BACKGROUND);
            demoStage->attach(runtime);
            demoStage->addChild(platform::DisplayDemo::build());
        }
    // --demo match [--lang en|frs]: a seeded match between two scripted players.
    std::unique_ptr<MatchDemo> matchDemo;
    LanguageManager language;
    // English holds unless an option below replaces it.
    language.language(LanguageManager::ENGLISH);
    // The language gets a pass of its own before the match demo is built, because the demo takes
    // its orientation once, in its constructor. "--demo match --lang frs" therefore works the same
    // in either order. If --lang is repeated, the last one wins.
    for (std::size_t i = 0; i + 1 < options.extra.size(); ++i)
        if (options.extra[i] == "--lang") {
            const std::string& code = options.extra[i + 1];
            if (code != LanguageManager::EN && code != LanguageManager::FRS) {
                std::fprintf(stderr, "client: --lang takes %s or %s\n", LanguageManager::EN, LanguageManager::FRS);
                return 2;
            }
            language.language(code == LanguageManager::FRS ? LanguageManager::FARSI : LanguageManager::ENGLISH);
        }
    // The empty-stage test lets only one demo run: the display pass came earlier, so display wins
    // when both are asked for, and a repeated "--demo match" builds nothing more.
    for (std::size_t i = 0; i + 1 < options.extra.size(); ++i)
        if (options.extra[i] == "--demo" && options.extra[i + 1] == "match" && !demoStage) {
            demoStage = platform::Stage::create(static_cast<float>(runtime.width()),
                                                static_cast<float>(runtime.height()), 0x10151c);
            demoStage->attach(runtime);
            matchDemo = std::make_unique<MatchDemo>(*demoStage, language.componentsDirection().orientation);
        }
    const int rc = runtime.run();
    // The demo was built on a reference to the stage, so it goes first, while the stage and the
    // runtime still exist.
    matchDemo.reset();
    // The runtime's error text is printed only for a failed run that left one; the exit code is
    // passed on either way.
    if (rc != 0 && !runtime.error().empty()) std::fprintf(stderr, "client: %s\n", runtime.error().c_str());
    return rc;
}
