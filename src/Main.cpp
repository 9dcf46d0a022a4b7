// The desktop entry point: parses the runtime's options and runs the frame loop.
#include <cstdio>
#include <string>

#include "platform/runtime/Runtime.h"

int main(int argc, char** argv) {
    platform::RuntimeOptions options;
    std::string error;
    if (!platform::RuntimeOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "client: %s\n", error.c_str());
        return 2;
    }
    platform::Runtime runtime(options);
    if (!runtime.ok()) {
        std::fprintf(stderr, "client: %s\n", runtime.error().c_str());
        return 1;
    }
    runtime.setBackKeyHandler([&runtime] { runtime.quit(); });
    const int rc = runtime.run();
    if (rc != 0 && !runtime.error().empty()) std::fprintf(stderr, "client: %s\n", runtime.error().c_str());
    return rc;
}
