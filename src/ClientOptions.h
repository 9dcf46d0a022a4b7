#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

// The desktop client's command line: the runtime's options and the client's own.
struct ClientOptions {
    enum class Outcome {
        Run,      // start the client with these options
        Help,     // print `usage()` and quit successfully
        Refused,  // an unknown or malformed option: `error` says which
    };

    platform::RuntimeOptions runtime;
    // The demo scene to show, one of `demoNames()`; empty for none.
    std::string demo;
    // --backend URL as given (checked and applied by the back end's address); empty for none.
    std::string backend;

    static const std::vector<std::string>& demoNames();
    // Reads argv[1..argc); on Refused, `error` holds a one-line reason.
    static Outcome parse(int argc, char** argv, ClientOptions& out, std::string& error);
    // What --help prints.
    static std::string usage();
};
