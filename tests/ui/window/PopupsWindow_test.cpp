// The toolkit's views drawn by the GL renderer in both directions, probed
// by pixel; every frame probed is kept as a PNG in the test artefacts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/TestWindow.h"

#include "App.h"
#include "data/remote/ServerUtils.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/Theme.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"
#include "ui/PopupsDemo.h"
#include "ui/component/TextInputComponent.h"
#include "ui/notifications/AchievementNotification.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/TextPopup.h"
#include "ui/profile/PrivatePlayerProfilePopup.h"
#include "ui/profile/PrivatePlayerProfileUI.h"
#include "ui/profile/PublicPlayerProfilePopup.h"

namespace {

// The demo's stage and the window share this size, and Scene::at uses W as its row length, so the
// probes take one stage unit as one pixel of the frame that was read.
constexpr int W = 1280, H = 720;
// As 0xRRGGBB. The probes compare with its lowest byte, blue 0x4B or 75, to tell whether anything
// covers a spot.
constexpr std::uint32_t BACKGROUND = 0x1B3A4B;

struct Rgb {
    int r, g, b;
};

// One demo step running in its own window, with the pixels of the last frame captured. When the
// window can't be made the constructor returns early and leaves stage and demo null, so a test
// must assert runtime.ok() before it uses them.
class Scene {
public:
    explicit Scene(int language, const std::string& step) : runtime(testWindowOptions(W, H)) {
        if (!runtime.ok()) return;
        // The App singleton and the main clock outlive a Scene. Both are emptied before the stage
        // is built, so no tween or state left by an earlier test runs on in this one.
        App::destroyInstance();
        platform::FrameClock::main().purge();
        stage = platform::Stage::create(W, H, BACKGROUND);
        stage->attach(runtime);
        demo = PopupsDemo::start(stage, language, step);
        runtime.setBackKeyHandler([this] { demo->backKey(); });
        // At most 600 steps of 1/60 s, ten seconds of demo time, ending early once the demo is
        // ready. Running out of steps raises no failure here.
        for (int i = 0; i < 600 && !demo->ready(); ++i) runtime.step(1.0 / 60);
    }
    // The demo is released first, while the singletons and the clock still exist. The rest puts
    // the process-wide state back, so the next Scene starts from the same point.
    ~Scene() {
        demo.reset();
        ServerUtils::reset();
        App::destroyInstance();
        platform::FrameClock::main().purge();
        platform::Theme::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.step(1.0 / 60);
    }
    // Steps one frame, copies its pixels to px and writes the PNG with no step in between. The
    // probes read that copy: a test has to take a snapshot before it calls at(), and frames
    // stepped later stay invisible to it until the next snapshot.
    void snapshot(const std::string& name) {
        frames(1);
        int w = 0, h = 0;
        px = runtime.readPixels(w, h);
        runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/ui-" + name + ".png");
    }
    // Four bytes a pixel, rows counted from the top: (20, 20) starts at byte (20 * 1280 + 20) * 4
    // = 102480. The point must lie inside the window and px must already be filled.
    Rgb at(int x, int y) const {
        const std::uint8_t* c = px.data() + (static_cast<std::size_t>(y) * W + x) * 4;
        return {c[0], c[1], c[2]};
    }
    // The centre of an object on the stage.
    std::pair<int, int> centre(platform::DisplayObject& o) {
        const auto b = o.getBounds(stage.get());
        return {static_cast<int>(b.x + b.width / 2), static_cast<int>(b.y + b.height / 2)};
    }
    // A point of a button's face beside its words.
    std::pair<int, int> face(platform::DisplayObject& o) {
        const auto b = o.getBounds(stage.get());
        return {static_cast<int>(b.x + b.width * 0.1f), static_cast<int>(b.y + b.height * 0.6f)};
    }
    // The key goes through SDL's event queue instead of calling the demo directly, so the handler
    // set in the constructor is part of what is tested. The event is handled in the frame stepped
    // afterwards.
    void pressEscape() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.repeat = 0;
        SDL_PushEvent(&e);
        frames(1);
    }
    // Declared first and so destroyed last: the stage attached to it is released before the
    // runtime goes.
    platform::Runtime runtime;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<PopupsDemo> demo;
    std::vector<std::uint8_t> px;
};

// Green has to lead both other channels by more than 40, so a light grey such as (180, 180, 180)
// fails while (60, 180, 50) passes.
bool greenish(Rgb c) { return c.g > 120 && c.g > c.r + 40 && c.g > c.b + 40; }
// The wider margin over green keeps orange out: (220, 170, 40) is bright in red but leads green by
// only 50.
bool reddish(Rgb c) { return c.r > 150 && c.r > c.g + 60 && c.r > c.b + 40; }

// The test parameter. Language 1 is laid out left to right and 2 right to left; the name ends up
// in the test's name and in the PNG's.
struct Direction {
    int language;
    const char* name;
};
class PopupsWindow : public ::testing::TestWithParam<Direction> {};

TEST_P(PopupsWindow, ConfirmationShowsItsButtonsOnTheirSidesOverTheWall) {
    SKIP_WITHOUT_DISPLAY();
    Scene s(GetParam().language, "confirmation");
    ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
    ASSERT_TRUE(s.demo->ready());
    s.frames(60);
    s.snapshot(std::string("confirmation-") + GetParam().name);
    auto popup = std::dynamic_pointer_cast<ConfirmationPopup>(PopupController::instance()->current()->popup());
    ASSERT_TRUE(popup);
    // The probes sit near a button's left end, where the plain face shows, since the letters in
    // the middle would spoil the colour test.
    const auto [okX, okY] = s.face(*popup->okButton());
    const auto [cancelX, cancelY] = s.face(*popup->cancelButton());
    EXPECT_TRUE(greenish(s.at(okX, okY)));
    EXPECT_TRUE(reddish(s.at(cancelX, cancelY)));
    // Both points are taken at the same fraction of their button, so comparing their x compares
    // the buttons: OK comes first in reading order, left in English and right in Farsi.
    if (GetParam().language == 1) EXPECT_LT(okX, cancelX);
    else EXPECT_GT(okX, cancelX);
    // The wall: 0x010101 at 0.7 over the background.
    const Rgb wall = s.at(20, 20);
    // What shows through is 0.3 of the background plus 0.7 of the wall's own value 1. For red that
    // is 27 * 0.3 + 0.7 = 8.8, and the margin of 3 leaves room for rounding in the blend.
    EXPECT_NEAR(wall.r, 0x1B * 0.3 + 0.7, 3);
    EXPECT_NEAR(wall.g, 0x3A * 0.3 + 0.7, 3);
    EXPECT_NEAR(wall.b, 0x4B * 0.3 + 0.7, 3);
}

TEST_P(PopupsWindow, EscapeClosesTheTopPopupOnly) {
    SKIP_WITHOUT_DISPLAY();
    Scene s(GetParam().language, "notification");
    ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
    auto controller = PopupController::instance();
    // Fetched before the second popup opens, while the demo's own popup is the current one.
    auto lower = controller->current()->popup();
    auto upper = controller->quickConfirmPopup("Above", "Second");
    s.frames(60);
    s.snapshot(std::string("two-popups-") + GetParam().name);
    s.pressEscape();
    // One second for the upper popup to finish closing before the controller is asked what it
    // still displays.
    s.frames(60);
    EXPECT_FALSE(controller->isPopupInstanceDisplayed(upper));
    EXPECT_TRUE(controller->isPopupInstanceDisplayed(lower));
    s.snapshot(std::string("after-escape-") + GetParam().name);
    const auto [x, y] = s.centre(*lower);
    // The corner at (20, 20) lies outside the popup. If the lower popup had gone too, its centre
    // would show the same blue as that corner.
    EXPECT_NE(s.at(x, y).b, s.at(20, 20).b) << "the lower popup is still drawn";
}

TEST_P(PopupsWindow, TextPopupHangsItsCloseOverTheTrailingCorner) {
    SKIP_WITHOUT_DISPLAY();
    Scene s(GetParam().language, "text");
    ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
    s.frames(60);
    s.snapshot(std::string("text-") + GetParam().name);
    auto popup = std::dynamic_pointer_cast<TextPopup>(PopupController::instance()->current()->popup());
    ASSERT_TRUE(popup);
    const auto plate = popup->getBounds(s.stage.get());
    const auto [cx, cy] = s.centre(*popup->closeButton());
    // The button's centre must lie less than 40 units inside the plate's trailing edge, or beyond
    // it, which lets the button overhang the corner.
    if (GetParam().language == 1) EXPECT_GT(cx, plate.x + plate.width - 40);
    else EXPECT_LT(cx, plate.x + 40);
    EXPECT_LT(cy, plate.y + 40);
    const Rgb c = s.at(cx, cy);
    // The button counts as missing only when red and blue are both within 4 of the corner's, so a
    // clear difference in either channel is enough to pass.
    EXPECT_FALSE(std::abs(c.r - s.at(20, 20).r) < 4 && std::abs(c.b - s.at(20, 20).b) < 4) << "the button is drawn";
}

TEST_P(PopupsWindow, InputFieldErrorTintsTheFrame) {
    SKIP_WITHOUT_DISPLAY();
    Scene s(GetParam().language, "counters");
    ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
    s.frames(40);
    s.snapshot(std::string("counters-") + GetParam().name);
    std::shared_ptr<TextInputComponent> plain, broken;
    // The first input among the parts is taken as the plain one and the next as the one with the
    // error, so this relies on the demo's order. A third input would replace the second here.
    for (auto& p : s.demo->parts())
        if (auto f = std::dynamic_pointer_cast<TextInputComponent>(p)) (plain ? broken : plain) = f;
    // Stops the test before the frames are used if the demo holds fewer than two inputs.
    ASSERT_TRUE(plain && broken);
    const auto pf = plain->frame()->getBounds(s.stage.get());
    const auto bf = broken->frame()->getBounds(s.stage.get());
    // The frame's border, half-way down its leading edge.
    auto edge = [&](const platform::Rectangle& r) { return s.at(static_cast<int>(r.x + 1), static_cast<int>(r.y + r.height / 2)); };
    // The border tinted 0xFF0018 keeps only its red; the plain one is blue.
    const Rgb tinted = edge(bf), plainEdge = edge(pf);
    EXPECT_GT(tinted.r, tinted.g + 40);
    EXPECT_GT(tinted.r, tinted.b + 30);
    EXPECT_GT(plainEdge.b, plainEdge.r + 30);
}

TEST_P(PopupsWindow, BusyViewsToastAndHonorsAreDrawn) {
    SKIP_WITHOUT_DISPLAY();
    // A new Scene for each step, destroyed at the end of the round, so a toast or card from one
    // step can't show up in the next.
    for (const char* step : {"loading", "busy", "toast", "honors", "currency"}) {
        SCOPED_TRACE(step);
        Scene s(GetParam().language, step);
        ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
        s.frames(90);
        s.snapshot(std::string(step) + "-" + GetParam().name);
        if (std::string(step) == "loading") {
            const Rgb wall = s.at(20, 20);
            EXPECT_NEAR(wall.b, 0x4B * 0.3 + 0.7, 3) << "the busy wall darkens to 0.7";
        }
        if (std::string(step) == "honors") {
            // The cards hang in from the trailing edge: 397 of 420 units show.
            const int inside = GetParam().language == 1 ? W - 200 : 200;
            // The two probes swap with the direction: English expects a card at x = 1080 and bare
            // background at x = 200, Farsi the reverse.
            const int outside = GetParam().language == 1 ? 200 : W - 200;
            EXPECT_NE(s.at(inside, 300).b, BACKGROUND & 0xFF);
            EXPECT_EQ(s.at(outside, 300).b, static_cast<int>(BACKGROUND & 0xFF));
        }
        if (std::string(step) == "toast") {
            // The middle of the window, 50 units above its bottom edge, so at y = 670.
            EXPECT_NE(s.at(W / 2, H - 40 - 10).b, static_cast<int>(BACKGROUND & 0xFF)) << "the toast's box";
        }
    }
}

// The honor cards on the stage, in the order they were added.
void honorCards(platform::DisplayObject& o, std::vector<AchievementNotification*>& out) {
    // The pointers are borrowed from the stage and die with its Scene. The walk visits a parent
    // before its children and goes on into the cards themselves.
    if (auto* card = dynamic_cast<AchievementNotification*>(&o)) out.push_back(card);
    if (auto* c = dynamic_cast<platform::Container*>(&o))
        for (const auto& child : c->children()) honorCards(*child, out);
}

// The mean colour of a box of the last frame, per channel.
Rgb meanColour(const Scene& s, const platform::Rectangle& b) {
    // The sums stay far within range: a full window of white gives 1280 * 720 * 255, about 235
    // million a channel.
    long r = 0, g = 0, bl = 0, n = 0;
    for (int y = static_cast<int>(b.y); y < static_cast<int>(b.bottom()); ++y)
        for (int x = static_cast<int>(b.x); x < static_cast<int>(b.right()); ++x) {
            // Boxes may reach past the window, as a card hanging in from the edge does. Those
            // pixels are skipped, because at() would read outside the frame.
            if (x < 0 || y < 0 || x >= W || y >= H) continue;
            const Rgb c = s.at(x, y);
            r += c.r, g += c.g, bl += c.b, ++n;
        }
    // A box with no pixel in the window gives black and avoids dividing by zero.
    return n ? Rgb{static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(bl / n)} : Rgb{0, 0, 0};
}
// The summed difference over the three channels, from 0 to 765: (200, 150, 40) and (190, 155, 45)
// are 20 apart.
int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The profile popups: the experience fills from the leading end, and the
// friendship button is the one the relation asks for (red to undo, green to
// add or accept).
TEST_P(PopupsWindow, ProfilePopupsFillTheBarFromTheLeadingEndAndShowTheFriendshipButton) {
    SKIP_WITHOUT_DISPLAY();
    const bool ltr = GetParam().language == 1;
    {
        // The braces end this Scene before the loop below opens others. Its destructor resets the
        // App singleton and the main clock, which a second living Scene would still be using.
        Scene s(GetParam().language, "own profile");
        ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
        s.frames(90);
        s.snapshot(std::string("own-profile-") + GetParam().name);
        auto popup = std::dynamic_pointer_cast<PrivatePlayerProfilePopup>(PopupController::instance()->stack().back()->popup());
        ASSERT_TRUE(popup);
        const auto bar = popup->profilePanel()->xpBar()->getBounds(s.stage.get());
        const int y = static_cast<int>(bar.y + bar.height / 2);
        // 120 of 500: the leading tenth is filled, the trailing tenth is not.
        const int lead = static_cast<int>(ltr ? bar.x + bar.width * 0.08f : bar.right() - bar.width * 0.08f);
        // 120 of 500 fills 24 % of the bar. The first probe, 8 % in from the leading end, falls
        // inside the fill and this one, at 96 %, well beyond it.
        const int trail = static_cast<int>(ltr ? bar.right() - bar.width * 0.04f : bar.x + bar.width * 0.04f);
        EXPECT_TRUE(greenish(s.at(lead, y)));
        EXPECT_FALSE(greenish(s.at(trail, y)));
    }
    // A demo step and whether the left friendship button should be red; otherwise it has to be
    // green.
    struct Relation {
        const char* step;
        bool red;
    };
    // A request has its red button on the left; the green one to accept is looked for on the
    // right.
    for (const Relation& r : {Relation{"public friend", true}, Relation{"public stranger", false}, Relation{"public request", true}}) {
        SCOPED_TRACE(r.step);
        Scene s(GetParam().language, r.step);
        ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
        s.frames(90);
        std::string name = r.step;
        // The step's name becomes part of a file name, so "public friend" is saved as
        // "public-friend".
        for (char& c : name)
            if (c == ' ') c = '-';
        s.snapshot(name + "-" + GetParam().name);
        auto popup = std::dynamic_pointer_cast<PublicPlayerProfilePopup>(PopupController::instance()->stack().back()->popup());
        ASSERT_TRUE(popup && popup->leftFriendButton());
        // The button's colour over its whole box, its words included.
        const Rgb left = meanColour(s, popup->leftFriendButton()->getBounds(s.stage.get()));
        // Together the two checks demand a clear winner. A yellowish mean such as (200, 190, 60)
        // leads by 40 in neither direction and fails whichever colour is expected.
        EXPECT_EQ(left.r > left.g + 40, r.red);
        EXPECT_EQ(left.g > left.r + 40, !r.red);
        if (popup->rightFriendButton()) {
            const Rgb right = meanColour(s, popup->rightFriendButton()->getBounds(s.stage.get()));
            EXPECT_GT(right.g, right.r + 40) << "accept";
        }
    }
}

// In Farsi the honor cards' reward rows read from the trailing edge: each
// picture of a row (the energy bolt, the coin) shows in the Farsi frame
// where the English card, flipped left to right, shows it. A row left
// unmirrored puts the pictures some 20 px off and fails. (The cards differ
// in height between the languages, so places are taken within each card.)
TEST(PopupsMirroring, TheHonorCardsRewardRowIsTheEnglishOneMirrored) {
    SKIP_WITHOUT_DISPLAY();
    // Measured from the card's left edge and the row's top instead of the stage, so that pictures
    // can be compared between cards that stand in different places.
    struct Picture {
        float fromLeft, fromRowTop, width, height;  // within its card
        Rgb colour;
    };
    struct Card {
        platform::Rectangle plate, row;
        std::vector<Picture> pictures;
    };
    // Copies places and colours out of the living Scene, since the card pointers are useless once
    // it ends. The colours come from the last snapshot, so one must be taken first.
    auto cardsOf = [](Scene& s) {
        std::vector<Card> out;
        std::vector<AchievementNotification*> cards;
        honorCards(*s.stage, cards);
        for (auto* card : cards) {
            // Cards without a reward row are left out, so the count checked below is of cards that
            // have one.
            if (!card->hasRewardRow()) continue;
            Card c{card->getBounds(s.stage.get()), card->rewardRow()->getBounds(s.stage.get()), {}};
            for (const auto& part : card->rewardRow()->children()) {
                // Only pictures are compared; the words of the row differ between the languages
                // and can't match when mirrored.
                if (!dynamic_cast<platform::Image*>(part.get())) continue;
                const auto b = part->getBounds(s.stage.get());
                c.pictures.push_back({b.x - c.plate.x, b.y - c.row.y, b.width, b.height, meanColour(s, b)});
            }
            out.push_back(c);
        }
        return out;
    };
    std::vector<Card> en;
    {
        // The English Scene is closed before the Farsi one opens; only the copied cards remain.
        Scene s(1, "honors");
        ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
        s.frames(90);
        s.snapshot("honors-reward-rows-english");
        en = cardsOf(s);
    }
    Scene s(2, "honors");
    ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
    s.frames(90);
    s.snapshot("honors-reward-rows-farsi");
    const auto fa = cardsOf(s);
    ASSERT_EQ(en.size(), 2u) << "two cards with energy, one with gold too";
    // The cards are paired by index below, so both languages must give the same number, in the
    // same order.
    ASSERT_EQ(fa.size(), en.size());
    for (std::size_t k = 0; k < en.size(); ++k) {
        SCOPED_TRACE("card " + std::to_string(k));
        for (const auto& p : en[k].pictures) {
            // The width comes off too, as a rectangle starts at its left edge. With the plate's
            // right edge at 420, a picture 30 wide and 100 from the left moves to 420 - 100 - 30 =
            // 290, which leaves 100 on its right.
            const platform::Rectangle mirrored{fa[k].plate.right() - p.fromLeft - p.width, fa[k].row.y + p.fromRowTop, p.width,
                                               p.height};
            // The limit of 24 is for all three channels together, about 8 each.
            EXPECT_LT(distance(meanColour(s, mirrored), p.colour), 24)
                << "no reward picture at the mirror of " << p.fromLeft << " from the card's left edge";
        }
    }
}

// Runs each PopupsWindow test once per direction, with the direction's name as the suffix.
INSTANTIATE_TEST_SUITE_P(Directions, PopupsWindow,
                         ::testing::Values(Direction{1, "english"}, Direction{2, "farsi"}),
                         [](const ::testing::TestParamInfo<Direction>& i) { return std::string(i.param.name); });

} // namespace
