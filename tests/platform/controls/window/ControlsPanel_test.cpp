// A panel of every control drawn by the GL renderer in a real window
// (Xvfb with Mesa in scripts/test), in English and in Farsi mirrored for
// right to left. The frames are kept as PNGs and checked by pixel probes.
#include <httplib.h>

#include <gtest/gtest.h>

#include "support/TestWindow.h"

#include <stb/stb_image_write.h>

#include <thread>

#include <cstdlib>
#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/ImageButton.h"
#include "platform/controls/ImageLoader.h"
#include "platform/controls/Label.h"
#include "platform/controls/List.h"
#include "platform/controls/Radio.h"
#include "platform/controls/TextInput.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/controls/ToggleSwitch.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"
#include "support/Polling.h"

using namespace platform;

namespace {

constexpr int W = 1280, H = 720;
constexpr std::uint32_t BACKGROUND = 0x101820;
constexpr std::uint32_t PICTURE = 0xd04070;
constexpr std::uint32_t BUTTON = 0x2255cc, DISABLED = 0x555555, IMAGE_BUTTON = 0xcc8800, FIELD = 0x2a2a2a,
                        ROW_A = 0x1f4f3f, ROW_B = 0x3f2f5f, SWITCH_ON = 0x3cb043;

struct Texts {
    std::string title, play, disabled, ok, name, secret, on, off, radio[3], row;
};

const Texts ENGLISH{"Settings and profile", "Play", "Locked", "OK", "player_one", "secret", "ON", "OFF",
                    {"Low", "High", "Reduced on breaks"}, "Row $ with 12 cups"};
// Farsi texts stored for a left-to-right base direction, as the game keeps them.
const Texts FARSI{"\xd8\xaa\xd9\x86\xd8\xb8\xdb\x8c\xd9\x85\xd8\xa7\xd8\xaa \xd9\x88 \xd9\x86\xd9\x85\xd8\xa7\xdb\x8c\xd9\x87",
                  "\xd8\xa8\xd8\xa7\xd8\xb2\xdb\x8c",
                  "\xd9\x82\xd9\x81\xd9\x84",
                  "\xd8\xaa\xd8\xa7\xdb\x8c\xdb\x8c\xd8\xaf",
                  "\xd8\xb9\xd9\x84\xdb\x8c",
                  "secret",
                  "\xd8\xb1\xd9\x88\xd8\xb4\xd9\x86",
                  "\xd8\xae\xd8\xa7\xd9\x85\xd9\x88\xd8\xb4",
                  {"\xda\xa9\xd9\x85", "\xd8\xb2\xdb\x8c\xd8\xa7\xd8\xaf",
                   "\xda\xa9\xd9\x85 \xd8\xaf\xd8\xb1 \xd8\xb4\xd8\xb1\xd9\x88\xd8\xb9"},
                  // Stored for display order: the trailing words first, then the number, then the row word.
                  "\xd8\xa8\xd8\xa7 12 \xd8\xac\xd8\xa7\xd9\x85\xe2\x80\x8e $ \xe2\x80\x8f\xd8\xb1\xd8\xaf\xdb\x8c\xd9\x81"};

struct Probe {
    const char* what;
    float x, y;  // left-to-right position; mirrored for right to left
    std::uint32_t rgb;
};

const Probe PROBES[] = {
    {"button skin", 50, 118, BUTTON},
    {"disabled button", 310, 118, DISABLED},
    {"image button", 570, 118, IMAGE_BUTTON},
    {"name field", 430, 226, FIELD},
    {"password field", 430, 306, FIELD},
    {"switch track (on)", 46, 396, SWITCH_ON},
    {"switch thumb", 150, 412, 0xffffff},
    {"radio 1 unselected", 55, 475, 0x444444},
    {"radio 2 selected", 55, 525, 0xffffff},
    {"list row 1", 706, 226, ROW_A},
    {"list row 2", 706, 290, ROW_B},
    {"web picture", 705, 115, PICTURE},
    {"web picture's far edge", 825, 170, PICTURE},
    {"beside the picture", 835, 140, BACKGROUND},
    {"background", 640, 690, BACKGROUND},
};

class Row : public ListItemRenderer {
public:
    Row() {
        bg = Quad::create(10, 10, ROW_A);
        label = Label::create();
        label->setTextFormat(TextFormat(24, 0xffffff));
        addChild(bg);
        addChild(label);
    }
    bool rtl = false;
    std::shared_ptr<Quad> bg;
    std::shared_ptr<Label> label;

protected:
    void commitData() override {
        bg->setColor(index() % 2 ? ROW_B : ROW_A);
        std::string t = std::any_cast<std::string>(data());
        label->setText(t.replace(t.find('$'), 1, std::to_string(index() + 1)));
        label->setTextAlign(rtl ? TextAlign::Right : TextAlign::Left);
    }
    void draw() override {
        ListItemRenderer::draw();
        bg->setSize(actualWidth(), 58);
        label->setWidth(actualWidth() - 20);
        label->setPosition(10, (58 - label->height()) / 2);
    }
};

// Builds the panel; every element is placed by its left-to-right x and
// mirrored about the panel's centre line for right to left.
// Serves one picture (a 64 x 32 PNG of the picture colour) on loopback.
class PictureServer {
public:
    PictureServer() {
        std::vector<unsigned char> rgba(64 * 32 * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = PICTURE >> 16;
            rgba[i + 1] = (PICTURE >> 8) & 255;
            rgba[i + 2] = PICTURE & 255;
            rgba[i + 3] = 255;
        }
        stbi_write_png_to_func(
            [](void* ctx, void* data, int size) {
                static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<std::size_t>(size));
            },
            &png_, 64, 32, 4, rgba.data(), 64 * 4);
        server_.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(png_, "image/png");
        });
        // The client moves only when the test polls it; the server waits as long as the test may.
        server_.set_read_timeout(polling::HANG_GUARD.count(), 0);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~PictureServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/picture.png"; }

private:
    std::string png_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

std::shared_ptr<Container> buildPanel(const Texts& t, bool rtl, const std::shared_ptr<ImageLoader>& picture) {
    auto panel = Container::create();
    auto place = [&](const DisplayObjectPtr& o, float x, float y, float w) {
        o->setPosition(rtl ? W - x - w : x, y);
        panel->addChild(o);
    };
    auto title = Label::create(t.title);
    title->setTextFormat(TextFormat(40, 0xffffff));
    title->setWidth(600);
    title->setTextAlign(rtl ? TextAlign::Right : TextAlign::Left);
    place(title, 40, 30, 600);

    auto skinned = [&](std::uint32_t color, const std::string& text) {
        auto b = Button::create();
        b->setSkin(ButtonState::Up, Quad::create(240, 70, color));
        b->setLabel(text);
        b->setLabelFormat(ButtonState::Up, TextFormat(30, 0xffffff));
        b->setLabelFormat(ButtonState::Disabled, TextFormat(30, 0xffc000));
        b->overlay()->addChild(Quad::create(240, 4, 0xffffff));  // the overlay layer: a top rim
        return b;
    };
    place(skinned(BUTTON, t.play), 40, 110, 240);
    auto locked = skinned(BUTTON, t.disabled);
    locked->setSkin(ButtonState::Disabled, Quad::create(240, 70, DISABLED));
    locked->setEnabled(false);
    place(locked, 300, 110, 240);
    place(ImageButton::create(Texture::fromColor(100, 70, IMAGE_BUTTON), t.ok), 560, 110, 100);

    auto field = [&](const std::string& text, bool password, float y) {
        auto bg = Quad::create(400, 60, FIELD);
        place(bg, 40, y, 400);
        auto in = TextInput::create();
        in->setWidth(380);
        TextStyle s;
        s.format = TextFormat(30, 0xffffff);
        s.align = rtl ? TextAlign::Right : TextAlign::Left;
        in->setTextStyle(s);
        in->setText(text);
        in->setDisplayAsPassword(password);
        place(in, 50, y + 10, 380);
    };
    field(t.name, false, 220);
    field(t.secret, true, 300);

    auto sw = ToggleSwitch::create();
    sw->setTexts(t.on, t.off);
    sw->setTextFormat(TextFormat(20, 0xffffff));
    sw->setSelected(true);
    sw->setRightToLeft(rtl);
    place(sw, 40, 390, 120);

    auto group = ToggleGroup::create();
    static std::vector<std::shared_ptr<ToggleGroup>> keep;
    keep.push_back(group);
    for (int i = 0; i < 3; ++i) {
        auto r = Radio::create();
        r->setIcons(Quad::create(30, 30, 0x444444), Quad::create(30, 30, 0xffffff));
        r->setLabel(t.radio[i]);
        r->setLabelFormat(ButtonState::Up, TextFormat(25, 0xffffff));
        r->setIconOnRight(rtl);
        r->setToggleGroup(group);
        r->validate();
        place(r, 40, 460 + 50.0f * i, r->width());
    }
    group->setSelectedIndex(1);

    auto list = List::create();
    list->setSize(500, 400);
    list->setItemSize(0, 64);
    list->setItemRendererFactory([rtl] {
        auto r = std::make_shared<Row>();
        r->rtl = rtl;
        return r;
    });
    std::vector<std::any> items(20, std::any(t.row));
    list->setItems(items);
    place(list, 700, 220, 500);

    // A web picture, fitted into 128 x 64.
    picture->setSize(128, 64);
    place(picture, 700, 110, 128);
    return panel;
}

std::uint32_t pixel(const std::vector<std::uint8_t>& px, int x, int y) {
    const std::uint8_t* c = px.data() + (static_cast<std::size_t>(y) * W + x) * 4;
    return (std::uint32_t(c[0]) << 16) | (std::uint32_t(c[1]) << 8) | c[2];
}

bool near(std::uint32_t a, std::uint32_t b, int tol = 12) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > tol) return false;
    return true;
}

// Columns of the region that hold bright (text) pixels: first and last, or -1.
std::pair<int, int> inkColumns(const std::vector<std::uint8_t>& px, int x0, int y0, int x1, int y1) {
    int first = -1, last = -1;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (near(pixel(px, x, y), 0xffffff, 60)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

void shoot(bool rtl) {
    SKIP_WITHOUT_DISPLAY();
    // The server outlives the client the stage keeps, so it never waits on an open connection.
    PictureServer server;
    Runtime runtime(testWindowOptions(W, H));
    ASSERT_TRUE(runtime.ok()) << runtime.error();
    auto stage = Stage::create(W, H, BACKGROUND);
    stage->attach(runtime);
    ASSERT_EQ(stage->headless(), nullptr);
    HttpOptions ho;
    ho.allowLoopbackHttp = true;
    auto http = std::make_shared<HttpClient>(ho);
    http->attach(runtime);
    auto picture = ImageLoader::create(http);
    stage->addChild(buildPanel(rtl ? FARSI : ENGLISH, rtl, picture));
    picture->setSource(server.url());
    // The client is polled as a frame polls it, but without drawing: a
    // drawn frame of this window may take seconds on a loaded machine, and
    // the request's time limit is wall time, so a transfer that had to wait
    // for frames could run out before its answer was read.
    ASSERT_TRUE(polling::pollUntil(*http, [&] { return !picture->isLoading(); }));
    ASSERT_NE(picture->texture(), nullptr);
    runtime.step(1.0 / 60);
    runtime.step(1.0 / 60);
    int w = 0, h = 0;
    auto px = runtime.readPixels(w, h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + (rtl ? "/controls-panel-fa.png" : "/controls-panel-en.png"));
    for (const Probe& p : PROBES) {
        const int x = static_cast<int>(rtl ? W - 1 - p.x : p.x), y = static_cast<int>(p.y);
        EXPECT_TRUE(near(pixel(px, x, y), p.rgb)) << p.what << " at " << x << "," << y << ": got " << std::hex
                                                  << pixel(px, x, y) << " want " << p.rgb;
    }
    // The title is drawn, from the leading edge.
    auto [first, last] = inkColumns(px, 0, 30, W, 90);
    ASSERT_GE(first, 0) << "no title ink";
    if (rtl) {
        EXPECT_NEAR(last, W - 40, 6);
        EXPECT_GT(first, W / 2);
    } else {
        EXPECT_NEAR(first, 40, 6);
        EXPECT_LT(last, W / 2);
    }
    // The masked field shows six stars, no letters: ink over a third of it at most.
    auto stars = rtl ? inkColumns(px, W - 440, 310, W - 40, 350) : inkColumns(px, 40, 310, 440, 350);
    ASSERT_GE(stars.first, 0);
    EXPECT_LT(stars.second - stars.first, 130);
    http->detach();
    stage->detach();
}

} // namespace

TEST(ControlsPanel, EnglishLeftToRight) { shoot(false); }
TEST(ControlsPanel, FarsiMirrored) { shoot(true); }
