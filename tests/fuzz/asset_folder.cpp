// The asset manager reading a packaged folder: the input is one file of the
// folder, loaded both as an atlas description (beside a fixed 32 x 16
// picture, "sheet.png") and as a picture. Whatever it holds, loading ends on
// progress 1 and every texture it makes lies inside its picture.
#include <cmath>
#include <vector>

#include <stb/stb_image_write.h>

#include "FuzzSupport.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "platform/anim/FrameClock.h"

namespace {
constexpr int W = 32, H = 16;

const std::filesystem::path& packaged() {
    static const std::filesystem::path dir = [] {
        const auto d = fuzz::storageFolder() / "packaged";
        std::filesystem::create_directories(d / "f");
        std::vector<std::uint8_t> px(W * H * 4, 0x80);
        if (!stbi_write_png((d / "f/sheet.png").c_str(), W, H, 4, px.data(), W * 4)) std::abort();
        return d;
    }();
    return dir;
}

void put(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    platform::AppFolders::setPackagedDir(packaged());
    put(packaged() / "f/sheet.json", data, size);
    put(packaged() / "f/input.png", data, size);
    platform::FrameClock clock;
    AdvancedAssetManager assets(1, false, 720);
    assets.setClock(clock);
    assets.setIncorrectAssetsCallback([] {});
    assets.enqueue(PackagedFile::of("f"));
    double last = -1;
    assets.loadQueue([&](double r) { last = r; });
    for (int i = 0; i < 16 && last < 1; ++i) clock.advanceTime(1.0 / 60);
    if (last != 1) std::abort();
    for (const auto& t : assets.getTextures()) {
        const auto& r = t->regionPixels();
        const auto& b = *t->base();
        if (!(r.x >= -0.01f && r.y >= -0.01f && r.x + r.width <= b.width() + 0.01f &&
              r.y + r.height <= b.height() + 0.01f))
            std::abort();
        if (!std::isfinite(t->width()) || !std::isfinite(t->height())) std::abort();
    }
    (void)assets.getNonNullableTexture("not-there");
    return 0;
}
