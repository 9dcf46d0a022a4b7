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

    // The game's window opens at 960 x 540 unless --size says otherwise.
    static constexpr int DEFAULT_WIDTH = 960, DEFAULT_HEIGHT = 540;
    platform::RuntimeOptions runtime = [] {
        platform::RuntimeOptions o;
        o.width = DEFAULT_WIDTH;
        o.height = DEFAULT_HEIGHT;
        return o;
    }();
    // The demo scene to show, one of `demoNames()`; empty for none.
    std::string demo;
    // --backend URL as given (checked and applied by the back end's address); empty for none.
    std::string backend;
    // --lang en|frs (or fa): the language of a demo, 1 English or 2 Farsi.
    int language = 1;
    // --step NAME: the popups demo starts at this view; empty for the first.
    std::string step;
    // --drive PIPE: the test driver's command pipe (debug builds only); empty for none.
    std::string drive;
    // --test-profile DIR: this process's own storage folder and machine id, and
    // opened links recorded in DIR/links instead of opened (debug builds only).
    std::string testProfile;

    static const std::vector<std::string>& demoNames();
    // Reads argv[1..argc); on Refused, `error` holds a one-line reason.
    static Outcome parse(int argc, char** argv, ClientOptions& out, std::string& error);
    // What --help prints.
    static std::string usage();
};
