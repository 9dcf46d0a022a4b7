// The desktop entry point: parses the runtime's options and runs the frame loop.
#include <cstdio>
#include <string>

#include "billiard/multi/OnlineMatch.h"
#include "data/remote/BackendAddress.h"
#include "platform/display/DisplayDemo.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"

int main(int argc, char** argv) {
    // Online matches play through the room messenger and the room-driven rules.
    OnlineMatch::install();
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
    platform::Runtime runtime(options);
    if (!runtime.ok()) {
        std::fprintf(stderr, "client: %s\n", runtime.error().c_str());
        return 1;
    }
    runtime.setBackKeyHandler([&runtime] { runtime.quit(); });
    // --demo display: the display list's demo scene (used by its screenshot tests).
    std::shared_ptr<platform::Stage> demoStage;
    for (std::size_t i = 0; i + 1 < options.extra.size(); ++i)
        if (options.extra[i] == "--demo" && options.extra[i + 1] == "display" && !demoStage) {
            demoStage = platform::Stage::create(static_cast<float>(runtime.width()),
                                                static_cast<float>(runtime.height()), platform::DisplayDemo::BACKGROUND);
            demoStage->attach(runtime);
            demoStage->addChild(platform::DisplayDemo::build());
        }
    const int rc = runtime.run();
    if (rc != 0 && !runtime.error().empty()) std::fprintf(stderr, "client: %s\n", runtime.error().c_str());
    return rc;
}
