#include "platform/display/DisplayDemo.h"

#include <numbers>

#include "platform/display/FragmentFilter.h"
#include "platform/display/Image.h"
#include "platform/display/RenderTexture.h"

namespace platform {
namespace {

// Inverts the (premultiplied) colour and multiplies it by a uniform.
constexpr const char* INVERT_FS =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uTexture;\n"
    "uniform vec4 uTint;\n"
    "void main() {\n"
    "  vec4 c = texture2D(uTexture, vTexCoord);\n"
    "  gl_FragColor = vec4((c.a - c.rgb) * uTint.rgb, c.a);\n"
    "}\n";

// Repeats the input uTile.x times across and uTile.y times down, scrolled by
// uTile.zw (in widths and heights of the whole image).
constexpr const char* TILE_FS =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uTexture;\n"
    "uniform vec4 uTile;\n"
    "void main() {\n"
    "  vec2 uv = fract((vTexCoord + uTile.zw) * uTile.xy);\n"
    "  gl_FragColor = texture2D(uTexture, uv);\n"
    "}\n";

// A 30 x 30 plate: red 14-pixel corners, blue edges and centre.
TexturePtr plateTexture() {
    std::vector<std::uint8_t> px(30 * 30 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool corner = (x < 14 || x >= 16) && (y < 14 || y >= 16);
            std::uint8_t* p = &px[static_cast<std::size_t>(y * 30 + x) * 4];
            p[0] = corner ? 255 : 0;
            p[1] = 0;
            p[2] = corner ? 0 : 255;
            p[3] = 255;
        }
    return Texture::fromPixels(30, 30, std::move(px));
}

// White on top, black below.
TexturePtr halvesTexture() {
    std::vector<std::uint8_t> px(4 * 4 * 4, 255);
    for (std::size_t i = 8 * 4; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 0;
    return Texture::fromPixels(4, 4, std::move(px));
}

std::shared_ptr<Quad> quad(float x, float y, float w, float h, std::uint32_t rgb) {
    auto q = Quad::create(w, h, rgb);
    q->setPosition(x, y);
    return q;
}

} // namespace

std::shared_ptr<Container> DisplayDemo::build() {
    auto root = Container::create();
    root->setName("displayDemo");

    // Colour, tint, alpha.
    root->addChild(quad(20, 20, 100, 100, 0xff0000));
    auto tinted = Image::create(Texture::fromColor(8, 8, 0xffffff));
    tinted->setSize(100, 100);
    tinted->setPosition(140, 20);
    tinted->setTint(0x00ff00);
    root->addChild(tinted);
    auto half = quad(260, 20, 100, 100, 0xffffff);
    half->setAlpha(0.5f);
    root->addChild(half);

    // Nine-slice plate: corners stay 14 pixels at 300 x 100.
    auto plate = Image::create(plateTexture());
    plate->setScale9Grid(Rectangle{14, 14, 2, 2});
    plate->setSize(300, 100);
    plate->setPosition(20, 160);
    plate->setSmoothing(false);  // exact texels for the probes at the piece edges
    root->addChild(plate);

    // A container turned 45 degrees, clipped by a 100 x 100 mask in its space.
    auto turned = Container::create();
    turned->setPosition(520, 210);
    turned->setRotation(std::numbers::pi_v<float> / 4);
    auto big = quad(0, 0, 200, 200, 0xffff00);
    big->setPivot(100, 100);
    turned->addChild(big);
    auto mask = Quad::create(100, 100);
    mask->setPivot(50, 50);
    turned->setMask(mask);
    root->addChild(turned);

    // Blend modes over grey.
    root->addChild(quad(700, 20, 360, 100, 0x808080));
    const BlendMode modes[] = {BlendMode::Normal, BlendMode::Add, BlendMode::Screen, BlendMode::Multiply};
    for (int i = 0; i < 4; ++i) {
        auto q = quad(710 + static_cast<float>(i) * 88, 30, 80, 80, 0x4080c0);
        q->setBlendMode(modes[i]);
        root->addChild(q);
    }

    // A filter with a uniform: red through the inverting program.
    auto red = quad(700, 160, 100, 100, 0xff0000);
    auto invert = std::make_shared<FragmentFilter>(INVERT_FS);
    invert->setUniform("uTint", 0, 1, 0.5f, 1);
    invert->cache();  // the second frame shows the kept output
    red->setFilter(invert);
    root->addChild(red);

    // The tiling program: ten copies of a white-over-black picture down a
    // 20 x 200 image, scrolled by half a copy in the second one.
    for (int i = 0; i < 2; ++i) {
        auto strip = Image::create(halvesTexture());
        strip->setSize(20, 200);
        strip->setPosition(840 + static_cast<float>(i) * 40, 160);
        strip->setSmoothing(false);
        auto tile = std::make_shared<FragmentFilter>(TILE_FS);
        tile->setInputSampling(false, false);
        tile->setUniform("uTile", 1, 10, 0, i == 0 ? 0.f : 0.05f);
        strip->setFilter(tile);
        root->addChild(strip);
    }

    // A render texture drawn once and shown by an image.
    auto rt = RenderTexture::create(64, 64);
    auto magenta = quad(0, 0, 64, 64, 0xff00ff);
    rt->clear(0, 0);
    rt->draw(*magenta);
    auto shown = Image::create(rt);
    shown->setPosition(960, 160);
    root->addChild(shown);
    return root;
}

std::vector<DisplayDemo::Probe> DisplayDemo::probes() {
    return {
        {"colour", 70, 70, 255, 0, 0, 2},
        {"tint", 190, 70, 0, 255, 0, 2},
        {"alpha", 310, 70, 144, 144, 144, 3},
        {"nine-slice corner", 25, 165, 255, 0, 0, 2},
        {"nine-slice top edge past the corner", 40, 165, 0, 0, 255, 2},
        {"nine-slice far corner", 315, 255, 255, 0, 0, 2},
        {"nine-slice centre", 170, 210, 0, 0, 255, 2},
        {"rotated mask centre", 520, 210, 255, 255, 0, 2},
        {"rotated mask inside", 580, 210, 255, 255, 0, 2},
        {"rotated mask clips the corner", 565, 255, 32, 32, 32, 2},
        {"blend normal", 750, 70, 64, 128, 192, 3},
        {"blend add", 838, 70, 192, 255, 255, 3},
        {"blend screen", 926, 70, 160, 192, 224, 4},
        {"blend multiply", 1014, 70, 32, 64, 96, 3},
        {"filter with uniform", 750, 210, 0, 255, 128, 3},
        {"tiling filter, first copy top", 850, 165, 255, 255, 255, 2},
        {"tiling filter, first copy bottom", 850, 175, 0, 0, 0, 2},
        {"tiling filter, tenth copy top", 850, 345, 255, 255, 255, 2},
        {"tiling filter scrolled by half a copy", 890, 165, 0, 0, 0, 2},
        {"render texture", 990, 190, 255, 0, 255, 2},
    };
}

} // namespace platform
