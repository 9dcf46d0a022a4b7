// The display list's atlas reader: a description file of named regions of
// the picture it names beside it ("ui.png", 64 x 32 pixels, is there). Every
// sub-texture it accepts lies inside the picture.
#include <cmath>
#include <vector>

#include <stb/stb_image_write.h>

#include "FuzzSupport.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

namespace {
constexpr int W = 64, H = 32;

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        const auto d = fuzz::storageFolder() / "atlas";
        std::filesystem::create_directories(d);
        std::vector<std::uint8_t> px(W * H * 4, 0x80);
        if (!stbi_write_png((d / "ui.png").c_str(), W, H, 4, px.data(), W * 4)) std::abort();
        return d;
    }();
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    const auto path = folder() / "ui.json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    auto atlas = platform::TextureAtlas::fromFile(path.string(), &error);
    if (!atlas) return 0;
    const float slack = 0.01f;
    for (const auto& t : atlas->getTextures()) {
        const auto& r = t->regionPixels();
        if (!(r.x >= -slack && r.y >= -slack && r.x + r.width <= W + slack && r.y + r.height <= H + slack))
            std::abort();
        if (!std::isfinite(t->width()) || !std::isfinite(t->height())) std::abort();
    }
    (void)atlas->getNames("b");
    return 0;
}
