// The desktop entry point: reads the command line and runs the frame loop.
#include <cstdio>
#include <string>

#include "ClientOptions.h"
#include "billiard/multi/OnlineMatch.h"
#include "data/remote/BackendAddress.h"
#include "platform/display/DisplayDemo.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"

int main(int argc, char** argv) {
    // Online matches play through the room messenger and the room-driven rules.
    OnlineMatch::install();
    ClientOptions options;
    std::string error;
    switch (ClientOptions::parse(argc, argv, options, error)) {
    case ClientOptions::Outcome::Help:
        std::fputs(ClientOptions::usage().c_str(), stdout);
        return 0;
    case ClientOptions::Outcome::Refused:
        std::fprintf(stderr, "client: %s (see client --help)\n", error.c_str());
        return 2;
    case ClientOptions::Outcome::Run:
        break;
    }
    // --backend URL: a loopback back end (debug and local test builds only).
    if (!options.backend.empty() && !BackendAddress::setOverride(options.backend, error)) {
        std::fprintf(stderr, "client: %s (see client --help)\n", error.c_str());
        return 2;
    }
    platform::Runtime runtime(options.runtime);
    if (!runtime.ok()) {
        std::fprintf(stderr, "client: %s\n", runtime.error().c_str());
        return 1;
    }
    runtime.setBackKeyHandler([&runtime] { runtime.quit(); });
    // --demo display: the display list's demo scene (used by its screenshot tests).
    std::shared_ptr<platform::Stage> demoStage;
    if (options.demo == "display") {
        demoStage = platform::Stage::create(static_cast<float>(runtime.width()), static_cast<float>(runtime.height()),
                                            platform::DisplayDemo::BACKGROUND);
        demoStage->attach(runtime);
        demoStage->addChild(platform::DisplayDemo::build());
    }
    const int rc = runtime.run();
    if (rc != 0 && !runtime.error().empty()) std::fprintf(stderr, "client: %s\n", runtime.error().c_str());
    return rc;
}
