/*
 * Checks the client's command line at two levels. The first tests call the parser in-process
 * through parse() and look at the outcome, the stored values and the error text. The last one
 * starts the real binary through runClient() and looks at its exit code and at what goes to stdout
 * and stderr. Both levels expect a refusal to be a single line that names the problem.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClientOptions.h"

namespace {

using Outcome = ClientOptions::Outcome;

struct Parsed {
    Outcome outcome;
    ClientOptions options;
    std::string error;
};

// Takes the arguments without the program name. That name must be inserted before the pointers are
// collected, because the insertion moves the strings and would leave earlier pointers dangling.
// args is a copy, so the parser gets writable characters that live until this returns.
Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "client");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p{Outcome::Run, {}, {}};
    p.outcome = ClientOptions::parse(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
    return p;
}

struct Case {
    const char* name;
    std::vector<std::string> args;
    Outcome outcome;
    const char* errorHas;  // for Refused: a part of the message
};

TEST(ClientOptions, ArgumentVectorsGiveTheirOutcome) {
    // Each row is one whole command line. Several pairs differ only in order, such as --screenshot
    // before and after --headless, because a conflict must be found whichever option comes first.
    // Help wins even with a bad option behind it.
    const Case cases[] = {
        {"nothing", {}, Outcome::Run, ""},
        {"runtime options", {"--frames", "3", "--size", "640x480", "--screenshot", "a.png"}, Outcome::Run, ""},
        {"headless demo", {"--headless", "--frames", "2", "--demo", "display"}, Outcome::Run, ""},
        {"help", {"--help"}, Outcome::Help, ""},
        {"short help", {"-h"}, Outcome::Help, ""},
        {"help after options", {"--frames", "3", "--help"}, Outcome::Help, ""},
        {"help before a bad option", {"--help", "--bogus"}, Outcome::Help, ""},
        {"unknown option", {"--bogus"}, Outcome::Refused, "unknown option \"--bogus\""},
        {"stray word", {"display"}, Outcome::Refused, "unknown option \"display\""},
        {"unknown after known", {"--headless", "--fast"}, Outcome::Refused, "\"--fast\""},
        {"unknown demo", {"--demo", "tables"}, Outcome::Refused, "unknown demo \"tables\""},
        {"back end", {"--backend", "http://127.0.0.1:8180/", "--headless"}, Outcome::Run, ""},
        {"back end without address", {"--backend"}, Outcome::Refused, "--backend needs an address"},
        {"back end with empty address", {"--backend", ""}, Outcome::Refused, "--backend needs an address"},
        {"demo without a name", {"--demo"}, Outcome::Refused, "--demo needs a name"},
        {"popups demo in Farsi at a step", {"--demo", "popups", "--lang", "frs", "--step", "toast"}, Outcome::Run, ""},
        {"endgame demo at the loss", {"--demo", "endgame", "--step", "loss"}, Outcome::Run, ""},
        {"unknown language", {"--demo", "popups", "--lang", "de"}, Outcome::Refused, "--lang takes en or frs"},
        {"language without a code", {"--lang"}, Outcome::Refused, "--lang takes en or frs"},
        {"step without a name", {"--step"}, Outcome::Refused, "--step needs a view name"},
        {"driver and profile", {"--drive", "cmd.fifo", "--test-profile", "p"}, Outcome::Run, ""},
        {"driver without a pipe", {"--drive"}, Outcome::Refused, "--drive needs a pipe"},
        {"profile with an empty folder", {"--test-profile", ""}, Outcome::Refused, "--test-profile needs a folder"},
        {"bad frames", {"--frames", "many"}, Outcome::Refused, "--frames"},
        {"frames without value", {"--frames"}, Outcome::Refused, "--frames needs a value"},
        {"bad size", {"--size", "640x480x2"}, Outcome::Refused, "--size"},
        {"empty screenshot name", {"--frames", "1", "--screenshot", ""}, Outcome::Refused, "--screenshot"},
        {"headless screenshot", {"--headless", "--frames", "1", "--screenshot", "a.png"}, Outcome::Refused,
         "headless mode draws no pixels"},
        {"screenshot before headless", {"--frames", "1", "--screenshot", "a.png", "--headless"}, Outcome::Refused,
         "headless mode draws no pixels"},
        {"screenshot without frames", {"--screenshot", "a.png"}, Outcome::Refused, "--frames"},
        // A value is taken as a value, never as an option.
        {"screenshot named like an option", {"--frames", "1", "--screenshot", "--demo"}, Outcome::Run, ""},
    };
    for (const auto& c : cases) {
        // Names the row in any failure inside the loop, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.outcome, c.outcome);
        if (c.outcome == Outcome::Refused) {
            // Only a part of the message is compared, so the wording around it may change freely.
            EXPECT_NE(p.error.find(c.errorHas), std::string::npos) << p.error;
            EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line";
        }
    }
}

TEST(ClientOptions, ValuesReachTheRuntimeAndTheDemo) {
    const Parsed p = parse({"--demo", "display", "--frames", "7", "--size", "320x200", "--headless"});
    ASSERT_EQ(p.outcome, Outcome::Run) << p.error;
    EXPECT_EQ(p.options.demo, "display");
    EXPECT_EQ(p.options.runtime.frames, 7);
    // No argument here mentions pacing; it must go off as a consequence of the others.
    EXPECT_FALSE(p.options.runtime.paced);
    EXPECT_EQ(p.options.runtime.width, 320);
    EXPECT_EQ(p.options.runtime.height, 200);
    EXPECT_TRUE(p.options.runtime.headless);
    EXPECT_TRUE(p.options.runtime.extra.empty());

    EXPECT_EQ(parse({"--backend", "http://localhost:7000"}).options.backend, "http://localhost:7000");
    const Parsed drive = parse({"--drive", "cmd.fifo", "--test-profile", "p"});
    EXPECT_EQ(drive.options.drive, "cmd.fifo");
    EXPECT_EQ(drive.options.testProfile, "p");

    // The word after --screenshot is taken as the file name even though it looks like an option,
    // so no demo may be chosen.
    const Parsed shot = parse({"--frames", "1", "--screenshot", "--demo"});
    EXPECT_EQ(shot.options.runtime.screenshot, "--demo");
    EXPECT_TRUE(shot.options.demo.empty());
}

TEST(ClientOptions, UsageNamesEveryOptionAndDemo) {
    const std::string u = ClientOptions::usage();
    // Options are listed by hand, so a new one has to be added here to be covered. Demo names come
    // from the parser itself, so a new demo missing from the usage text fails at once.
    for (const char* o : {"--frames", "--screenshot", "--draw-every", "--size", "--headless", "--demo", "--backend", "--drive",
                          "--test-profile", "--help"})
        EXPECT_NE(u.find(o), std::string::npos) << o;
    for (const auto& d : ClientOptions::demoNames()) EXPECT_NE(u.find(d), std::string::npos) << d;
}

// The client binary itself: what it prints where, and its exit codes.
struct ClientRun {
    // Stays -1 when the client does not exit normally, for instance when a signal ends it, so it
    // cannot be mistaken for an expected code.
    int code = -1;
    std::string out, err;
};

// args goes into a shell command as it is: the shell splits it into words, so it must not hold
// characters the shell would interpret. The call blocks until the client ends.
ClientRun runClient(const std::string& args) {
    // The process id keeps test processes running side by side out of each other's files.
    const auto dir = std::filesystem::path(TEST_OUTPUT_DIR) / ("client-options-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto out = dir / "out", err = dir / "err";
    // The two streams go to separate files so that each can be checked alone, and stdin is empty
    // so the client cannot wait for input.
    const std::string cmd = std::string("\"") + CLIENT_BINARY + "\" " + args + " >\"" + out.string() + "\" 2>\"" +
                            err.string() + "\" </dev/null";
    ClientRun r;
    const int status = std::system(cmd.c_str());
    // system() returns a wait status rather than the exit code, which has to be taken out of it.
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    // A file that cannot be opened gives an empty string.
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    r.out = slurp(out);
    r.err = slurp(err);
    // Only after both files have been read.
    std::filesystem::remove_all(dir);
    return r;
}

TEST(ClientProcess, ExitCodesAndWhereItSpeaks) {
    const ClientRun help = runClient("--help");
    EXPECT_EQ(help.code, 0);
    // Help was asked for, so it goes to stdout and counts as success; refusals go to stderr with
    // code 2.
    EXPECT_EQ(help.out, ClientOptions::usage());
    EXPECT_EQ(help.err, "");

    struct Refusal {
        const char* args;
        const char* says;
    };
    for (const Refusal& r : {Refusal{"--bogus", "unknown option \"--bogus\""},
                             Refusal{"--headless --demo tables", "unknown demo \"tables\""},
                             Refusal{"--headless --frames 1 --screenshot x.png", "headless mode draws no pixels"},
                             Refusal{"--headless --frames 1 --backend https://backend.example.test/", "loopback"}}) {
        SCOPED_TRACE(r.args);
        const ClientRun run = runClient(r.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
        // Needed before the next check: with an empty string, find gives npos and size() - 1 wraps
        // round to the same value, so the comparison would pass.
        ASSERT_FALSE(run.err.empty());
        // The first newline must also be the last character, which means exactly one line,
        // properly ended.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }

    // A good run ends by itself after two frames and leaves stderr empty.
    const ClientRun headless = runClient("--headless --frames 2 --demo display");
    EXPECT_EQ(headless.code, 0) << headless.err;
    EXPECT_EQ(headless.err, "");
}

} // namespace
