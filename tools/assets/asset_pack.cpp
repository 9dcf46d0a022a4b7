// The asset build's picture tool.
//   asset_pack atlas OUT.png OUT.json NAME=IN.png [NAME=IN.png ...]
//       packs the pictures into one power-of-two picture (2 pixels apart, each
//       edge repeated outward so that filtering never picks up a neighbour) and
//       writes the atlas description the display list reads.
//   asset_pack jpeg IN.png OUT.jpg QUALITY
//       re-encodes a picture as JPEG over a white ground.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>

namespace {

// One input picture, with four bytes a pixel, row by row, and the place atlas() finds for it. x
// and y point at the picture's own top left pixel, inside the repeated border.
struct Picture {
    std::string name;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    int x = 0, y = 0;
};

// Fills size and pixels, or prints a message and returns false. Asking stb for 4 channels makes
// rgba hold w * h * 4 bytes whatever the file has, which the index sums in atlas() and jpeg() rely
// on.
bool load(const std::string& path, Picture& p) {
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
    if (!data) {
        std::fprintf(stderr, "asset_pack: cannot read %s: %s\n", path.c_str(), stbi_failure_reason());
        return false;
    }
    p.rgba.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 4);
    stbi_image_free(data);
    return true;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

int atlas(int argc, char** argv) {
    if (argc < 5) return 2;
    const std::string outPng = argv[2], outJson = argv[3];
    std::vector<Picture> pics;
    for (int i = 4; i < argc; ++i) {
        std::string arg = argv[i];
        // Splits at the first '=', so a file path may hold one and a name may not.
        auto eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "asset_pack: expected NAME=FILE, got %s\n", arg.c_str());
            return 2;
        }
        Picture p;
        p.name = arg.substr(0, eq);
        if (!load(arg.substr(eq + 1), p)) return 1;
        pics.push_back(std::move(p));
    }
    const int pad = 2;
    // Tries 64, 128 and so on up to 4096 and keeps the first square that holds everything. A lone
    // 60 x 60 picture takes 64 x 64 with its border and fits the first; at 61 x 61 it needs 128.
    for (int side = 64; side <= 4096; side *= 2) {
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(side));
        stbrp_context ctx;
        // The context keeps a pointer to the nodes, so they have to live until the packing is
        // done.
        stbrp_init_target(&ctx, side, side, nodes.data(), side);
        std::vector<stbrp_rect> rects(pics.size());
        for (std::size_t i = 0; i < pics.size(); ++i) {
            rects[i].id = static_cast<int>(i);
            rects[i].w = pics[i].w + 2 * pad;
            rects[i].h = pics[i].h + 2 * pad;
        }
        if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) continue;
        std::vector<unsigned char> out(static_cast<std::size_t>(side) * side * 4, 0);
        for (const auto& r : rects) {
            Picture& p = pics[static_cast<std::size_t>(r.id)];
            p.x = r.x + pad;
            p.y = r.y + pad;
            for (int yy = -pad; yy < p.h + pad; ++yy)
                for (int xx = -pad; xx < p.w + pad; ++xx) {
                    // Border pixels take the nearest edge pixel: with w = 3, xx runs from -2 to 4
                    // and sx gives 0, 0, 0, 1, 2, 2, 2.
                    const int sx = std::clamp(xx, 0, p.w - 1), sy = std::clamp(yy, 0, p.h - 1);
                    const unsigned char* src = &p.rgba[(static_cast<std::size_t>(sy) * p.w + sx) * 4];
                    unsigned char* dst = &out[(static_cast<std::size_t>(p.y + yy) * side + (p.x + xx)) * 4];
                    std::copy(src, src + 4, dst);
                }
        }
        if (!stbi_write_png(outPng.c_str(), side, side, 4, out.data(), side * 4)) {
            std::fprintf(stderr, "asset_pack: cannot write %s\n", outPng.c_str());
            return 1;
        }
        // out/ui.png gives ui.png; without a slash, npos + 1 wraps to 0 and the whole path is
        // kept.
        std::string image = outPng.substr(outPng.find_last_of('/') + 1);
        // Has to wait until the pixels are copied, because r.id is an index into the list in
        // argument order.
        std::sort(pics.begin(), pics.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
        std::string json = "{\n  \"image\": " + jsonString(image) + ",\n  \"scale\": 1,\n  \"textures\": [\n";
        for (std::size_t i = 0; i < pics.size(); ++i) {
            const Picture& p = pics[i];
            json += "    { \"name\": " + jsonString(p.name) + ", \"x\": " + std::to_string(p.x) +
                    ", \"y\": " + std::to_string(p.y) + ", \"w\": " + std::to_string(p.w) +
                    ", \"h\": " + std::to_string(p.h) + " }" + (i + 1 < pics.size() ? ",\n" : "\n");
        }
        json += "  ]\n}\n";
        std::ofstream f(outJson, std::ios::binary | std::ios::trunc);
        f << json;
        if (!f) {
            std::fprintf(stderr, "asset_pack: cannot write %s\n", outJson.c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "asset_pack: the pictures do not fit a 4096 square\n");
    return 1;
}

int jpeg(int argc, char** argv) {
    if (argc != 5) return 2;
    Picture p;
    if (!load(argv[2], p)) return 1;
    // atoi gives 0 for text that does not start with a number, so such a quality becomes 1.
    const int quality = std::clamp(std::atoi(argv[4]), 1, 100);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(p.w) * p.h * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(p.w) * p.h; ++i) {
        const unsigned a = p.rgba[i * 4 + 3];
        // Blends over white in whole numbers: alpha 0 gives 255, alpha 255 keeps the colour, and
        // black at alpha 128 gives 255 * 127 / 255 = 127.
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = static_cast<unsigned char>((p.rgba[i * 4 + c] * a + 255 * (255 - a)) / 255);
    }
    if (!stbi_write_jpg(argv[3], p.w, p.h, 3, rgb.data(), quality)) {
        std::fprintf(stderr, "asset_pack: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // Both modes return 2 for wrong arguments, which prints the usage below; 1 means that a
    // message about the failure is already out.
    int rc = 2;
    if (mode == "atlas") rc = atlas(argc, argv);
    else if (mode == "jpeg") rc = jpeg(argc, argv);
    if (rc == 2) std::fprintf(stderr, "usage: asset_pack atlas OUT.png OUT.json NAME=IN.png...\n       asset_pack jpeg IN.png OUT.jpg QUALITY\n");
    return rc;
}
