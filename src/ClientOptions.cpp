/*
 * Turns the command line into a ClientOptions value, or into a one-line reason for refusing it.
 * The parser walks the arguments once, handling the client's own options itself and offering every
 * other argument to the runtime's option reader. Rules that involve two options are checked only
 * after the walk, so the order of the options does not matter to them. The list of demo names
 * feeds both the parser's check and the help text, which keeps the two in step.
 */
#include "ClientOptions.h"

#include <algorithm>

const std::vector<std::string>& ClientOptions::demoNames() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. A name added here is accepted and listed in the help at once, but it also needs
    // its own branch in the client's main: without one no demo stage is made and the game itself
    // starts.
    static const std::vector<std::string> names{"display", "match", "popups", "endgame", "tutorial", "tournament", "friends", "shop"};
    return names;
}

// Writes into `out` as it goes, so after Help or Refused it may already hold the options read
// before that point. The first argument that decides the outcome ends the walk: --help after a bad
// option is never reached. A repeated option overwrites the earlier value.
ClientOptions::Outcome ClientOptions::parse(int argc, char** argv, ClientOptions& out, std::string& error) {
    for (int i = 1; i < argc;) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return Outcome::Help;
        if (a == "--demo") {
            if (i + 1 >= argc) {
                error = "--demo needs a name";
                return Outcome::Refused;
            }
            const std::string name = argv[i + 1];
            const auto& names = demoNames();
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                error = "unknown demo \"" + name + "\"";
                return Outcome::Refused;
            }
            out.demo = name;
            i += 2;
            continue;
        }
        if (a == "--drive" || a == "--test-profile") {
            // The value is taken as it stands, even when it looks like an option: "--drive
            // --headless" makes "--headless" the pipe. Only a missing or empty value is refused,
            // since empty means "not given" to the caller.
            if (i + 1 >= argc || *argv[i + 1] == '\0') {
                error = a + (a == "--drive" ? " needs a pipe" : " needs a folder");
                return Outcome::Refused;
            }
            (a == "--drive" ? out.drive : out.testProfile) = argv[i + 1];
            i += 2;
            continue;
        }
        if (a == "--backend") {
            if (i + 1 >= argc || *argv[i + 1] == '\0') {
                error = "--backend needs an address";
                return Outcome::Refused;
            }
            out.backend = argv[i + 1];
            i += 2;
            continue;
        }
        if (a == "--lang") {
            // A missing value becomes an empty code, which matches neither language and so gets
            // the same refusal as an unknown one.
            const std::string code = i + 1 < argc ? argv[i + 1] : "";
            if (code == "en") out.language = 1;
            else if (code == "frs" || code == "fa") out.language = 2;
            else {
                error = "--lang takes en or frs";
                return Outcome::Refused;
            }
            i += 2;
            continue;
        }
        if (a == "--step") {
            if (i + 1 >= argc || *argv[i + 1] == '\0') {
                error = "--step needs a view name";
                return Outcome::Refused;
            }
            out.step = argv[i + 1];
            i += 2;
            continue;
        }
        // The result is the number of arguments consumed, here used as the step: negative refuses,
        // and zero means the runtime does not know the option either. Zero has to be caught before
        // the addition below, or the loop would stay on the same argument forever.
        const int used = platform::RuntimeOptions::take(argc, argv, i, out.runtime, error);
        if (used < 0) return Outcome::Refused;
        if (used == 0) {
            error = "unknown option \"" + a + "\"";
            return Outcome::Refused;
        }
        i += used;
    }
    // Checked after the loop because either option may come first: in "--screenshot a.png --frames
    // 10" the frame count is still unread when the file name is taken.
    if (!out.runtime.screenshot.empty()) {
        if (out.runtime.headless) {
            error = "--screenshot cannot work with --headless: headless mode draws no pixels";
            return Outcome::Refused;
        }
        if (out.runtime.frames < 0) {
            error = "--screenshot needs --frames N: the picture is of the last frame";
            return Outcome::Refused;
        }
    }
    return Outcome::Run;
}

std::string ClientOptions::usage() {
    std::string demos;
    // The separator goes before every name but the first, giving "display, match, popups" and so
    // on.
    for (const auto& n : demoNames()) demos += (demos.empty() ? "" : ", ") + n;
    return "Usage: client [options]\n"
           "  --frames N         quit after N frames, run as fast as they draw\n"
           "  --screenshot FILE  write the last frame as PNG (needs --frames; not headless)\n"
           "  --draw-every N     draw one frame in N (the others still run); a screenshot is always drawn\n"
           "  --size WxH         window size in pixels, 16 to 8192 a side (default 960x540)\n"
           "  --headless         no window and no drawing\n"
           "  --demo NAME        show a demo scene: " + demos + "\n"
           "  --lang en|frs      the language of a demo (default en)\n"
           "  --step NAME        the popups demo starts at this view; the endgame demo at win or loss;\n"
           "                     the match demo opens its menu with menu; the shop demo shows that view\n"
           "  --backend URL      a back end on this machine, http(s)://127.0.0.1:PORT\n"
           "                     (debug and release builds; not staging or production ones)\n"
           "  --drive PIPE       read test-driver commands from PIPE (debug builds only)\n"
           "  --test-profile DIR own storage folder and machine id in DIR, links recorded\n"
           "                     in DIR/links instead of opened (debug builds only)\n"
           "  --help             show this help and quit\n"
           "Environment:\n"
           "  POCKETLINE_DATA_DIR the storage folder: preferences, login token, cached\n"
           "                      configuration, rejoin record, copies of the sounds;\n"
           "                      default $XDG_DATA_HOME/pocketline, else\n"
           "                      ~/.local/share/pocketline\n"
           "  POCKETLINE_BACKEND  the back end when --backend is not given (same builds)\n";
}
