#pragma once
#include <functional>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/runtime/Runtime.h"

namespace platform {
class Stage;
class DisplayObject;
class Container;
}

// Drives the client from a script in debug and test builds. Commands arrive
// one a line through a named pipe (or a file that grows) and are read once a
// frame; reports go to standard output, one a line, each starting "drive: ".
//
//   tap NAME               a touch down and up on the middle of the named display object
//   tap-text TEXT          the same on the topmost visible label showing exactly TEXT
//                          (a row of a list, whose rows have no names); "tapped text TEXT"
//   tap-beside NAME TEXT   the same on the object named NAME nearest the label showing TEXT
//                          (in that label's closest ancestor holding one: a row's button
//                          by the row's title); "tapped beside NAME TEXT"
//   drag NAME DX DY        a touch down on the middle of the named object, moved by
//                          (DX, DY) stage pixels over ten frames, then up; reports
//                          "dragged NAME" once the finger is lifted
//   where NAME             reports "where NAME X Y W H", the object's box on the stage
//   back                   the back key
//   wait screen CLASS      reports "found screen CLASS" once that screen shows
//   wait popup CLASS       reports "found popup CLASS" once such a popup shows
//   wait object NAME       reports "found object NAME" once a visible object of that name stands
//   wait text TEXT         reports "found text TEXT" once a visible label shows exactly TEXT
//   wait frames N          reports "waited N frames" once N more frames have run
//   screenshot PATH        writes the next drawn frame as PNG
//   read NAME              reports "read NAME: TEXT", a label's text, a field's hint line
//                          or a currency counter's value
//   user                   reports "user JSON", the player's record as the client holds it:
//                          id, gold, energy, level, avatar, cue (current), cues (id:
//                          charge), shards (id: held), avatars, chats (owned ids) and
//                          friendSlotPack (the friends service's current pack, or null)
//   picture NAME           reports "picture NAME: PICTURE", the packaged picture the named
//                          image shows ("unknown" for one that is not packaged)
//   type NAME TEXT         replaces the named text field's text, typed as from the keyboard
//                          (a named holder stands for the first field inside it)
//   popup CLASS [ARG]      opens that popup: ChangeLanguagePopup, EditPasswordPopup
//                          personal|security, EditTextPopup PRICE (the username
//                          change at that price; "username changed, next price N"
//                          once the back end took it)
//   tutorial off           marks the tutorial as played (the main menu leaves
//                          its tutorial mode when next built)
//   background MS          sends the client to the background as the system
//                          would, and back to the foreground once MS
//                          milliseconds of its clock have passed ("foreground")
//   autoplay on [SEED]     this client plays its own turns of every match on the game
//                          screen as a scripted player (seeded, 1 without SEED):
//                          it calls the pocket, places the cue ball in hand and
//                          aims by touches on the match's touch layer, sets a spin
//                          on most shots ("autoplay spin N [X,Y]"), then shoots
//                          through the HUD's power channel (now and then a touch
//                          or full power), so the room hears what a player's shot
//                          sends; it waits while a popup stands over the table
//                          (close it with back); "autoplay off" stops. At each
//                          turn start, either side's, it reports "autoplay turn N
//                          RECORD spin [X,Y]": the turn as the client shows it, in
//                          the room record's terms, and the spin its selector holds
//   quit                   ends the client
//
// A driven client opens no link: it reports "opened link URL" instead.
// Unasked it reports "screenChanged" after every screen switch and
// "popup CLASS" for each popup that appears. For timing it also reports
// "time EVENT MS" with the system's monotonic clock in milliseconds: "time
// logoGone" when the start-up logo has faded out, "time screen CLASS" after a
// screen switch and "time foreground" on the return from the background.
class TestDriver {
public:
    TestDriver(platform::Runtime& runtime, std::shared_ptr<platform::Stage> stage, std::string pipePath);
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Runs one command line now (also used by tests).
    void execute(const std::string& line);
    // One frame: reads new commands, checks waits and popups.
    void frame();

    // The class name of a display object, without namespaces.
    static std::string className(const platform::DisplayObject& object);
    // The first visible object of that name, depth first.
    static platform::DisplayObject* find(platform::DisplayObject& root, const std::string& name);
    // The first visible label showing exactly that text, topmost first.
    static platform::DisplayObject* findText(platform::DisplayObject& root, const std::string& text);

private:
    void report(const std::string& line);
    void openPopup(const std::string& cls);
    bool openAccountPopup(const std::string& args);
    void typeInto(const std::string& args);
    void readText(const std::string& name);
    platform::DisplayObject* findBeside(const std::string& args);
    void reportUser();
    void reportPicture(const std::string& name);
    void readCommands();
    void checkWaits();
    void reportNewPopups();
    void reportTime(const std::string& event);
    void checkLogo();
    void sendToBackground(const std::string& ms);
    bool screenShows(const std::string& cls) const;
    bool popupShows(const std::string& cls) const;
    bool anyPopupShows() const;

    platform::Runtime& runtime_;
    std::shared_ptr<platform::Stage> stage_;
    std::string path_;
    int fd_ = -1;
    // The link recorder in place before this driver took links over.
    std::function<void(const std::string&)> previousLinks_;
    std::string partial_;
    struct Wait {
        std::string kind;  // screen, popup or object
        std::string cls;
    };
    std::deque<Wait> waits_;
    // The touches of a drag under way, one a frame.
    struct TouchStep {
        int phase;
        float x, y;
        std::string done;
    };
    std::deque<TouchStep> touches_;
    // Frames still to run before "waited N frames", and N (0: none asked).
    int framesLeft_ = 0, framesAsked_ = 0;
    void stepTouches();
    void setAutoplay(const std::string& args);
    // "bracket" and the shown bracket screen's model as JSON, or "bracket none".
    void reportBracket();
    void autoplayFrame();
    std::string screenshot_;
    std::set<const void*> seenPopups_;
    platform::ListenerHandle screenListener_ = 0;
    platform::Runtime::Handle frameHandle_ = 0, renderHandle_ = 0, backgroundHandle_ = 0;
    // The scripted player: its seed, the match it plays (the game's address,
    // so a new match starts afresh), the turn it works on, the random draws
    // it took, the step it is at within that turn and the pocket it called.
    struct Autoplay {
        bool on = false;
        double seed = 1;
        const void* game = nullptr;
        long turn = -1, shown = -1;
        double draws = 0, spinDraws = 0;
        int step = 0, waited = 0, pocket = -1;
        double power = 0.5;
    } autoplay_;
    bool logoShown_ = false;
    double backgroundUntil_ = -1;
};
