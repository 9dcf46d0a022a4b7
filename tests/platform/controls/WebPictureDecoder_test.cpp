#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <stb/stb_image_write.h>

#include "platform/controls/ImageLoader.h"
#include "platform/controls/WebPictureDecoder.h"

using platform::ImageLoader;
using platform::WebPictureDecoder;

namespace {

std::string seed(const std::string& name) {
    std::ifstream in(std::filesystem::path(TEST_SOURCE_DIR) / "fuzz/corpus/web_picture" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A picture whose pixel (x, y) is (x * 7, y * 5, 90, 255).
std::vector<unsigned char> gradient(int w, int h, int channels) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * channels];
            p[0] = static_cast<unsigned char>(x * 7);
            if (channels > 1) p[1] = static_cast<unsigned char>(y * 5), p[2] = 90;
            if (channels > 3) p[3] = 255;
        }
    return px;
}

std::string png(int w, int h) {
    const auto px = gradient(w, h, 4);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

std::string jpeg(int w, int h, bool progressive = false, bool gray = false) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = gray ? 1 : 3;
    c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    const auto px = gradient(w, h, c.input_components);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&px[static_cast<std::size_t>(c.next_scanline) * w * c.input_components]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

// The first scan (its SOS segment and entropy-coded data) repeated `times`
// times in place, the way a hostile file makes a decoder pass over the same
// picture again and again.
std::string withFirstScanRepeated(const std::string& jpg, int times) {
    const std::size_t start = jpg.find("\xff\xda");
    std::size_t end = start + 2;
    while (end + 1 < jpg.size() && !(jpg[end] == '\xff' && jpg[end + 1] != '\0' && (jpg[end + 1] & 0xf8) != 0xd0))
        ++end;
    std::string out = jpg.substr(0, start);
    for (int i = 0; i < times; ++i) out += jpg.substr(start, end - start);
    return out + jpg.substr(end);
}

std::optional<WebPictureDecoder::Picture> decode(const std::string& bytes, std::string* why = nullptr) {
    return WebPictureDecoder::decode(bytes, ImageLoader::MAX_SIDE, why);
}

} // namespace

// The seeds of the decoder's fuzz target (tests/fuzz/corpus/web_picture), made
// by hand for this project: two 4 x 3 pictures that decode, and three files
// that break a decoder trusting them:
// - radiance-rle-empty-run.hdr: a run-length scanline whose run count is 0
//   (a decoder that takes it loops forever);
// - ppm-16-bit.ppm: 16-bit samples (converted as 8-bit, read past the buffer);
// - jpeg-huffman-sizes-overflow.jpg, 9 bytes: a Huffman table whose code counts
//   add up to 510 (written past the table while only the header is read).
TEST(WebPictureDecoder, SeedPicturesDecodeOrAreRefusedSafely) {
    struct Case {
        const char* file;
        bool decodes;
        const char* why;
    };
    const Case cases[] = {
        {"small-rgba.png", true, ""},
        {"small-rgb.jpg", true, ""},
        // Each of these freezes, over-reads or overwrites memory in a decoder that takes them.
        {"radiance-rle-empty-run.hdr", false, "neither PNG nor JPEG"},
        {"ppm-16-bit.ppm", false, "neither PNG nor JPEG"},
        {"jpeg-huffman-sizes-overflow.jpg", false, "broken JPEG"},
    };
    for (const Case& c : cases) {
        const std::string bytes = seed(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        std::string why;
        const auto picture = decode(bytes, &why);
        ASSERT_EQ(picture.has_value(), c.decodes) << c.file << ": " << why;
        if (picture) {
            EXPECT_EQ(picture->width, 4) << c.file;
            EXPECT_EQ(picture->height, 3) << c.file;
            EXPECT_EQ(picture->rgba.size(), 4u * 3 * 4) << c.file;
        } else {
            EXPECT_EQ(why, c.why) << c.file;
        }
    }
}

TEST(WebPictureDecoder, PngAndJpegComeOutAsStraightRgba) {
    const auto fromPng = decode(png(30, 20));
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(fromPng->rgba, gradient(30, 20, 4));
    for (bool progressive : {false, true}) {
        for (bool gray : {false, true}) {
            const auto fromJpeg = decode(jpeg(30, 20, progressive, gray));
            ASSERT_TRUE(fromJpeg) << progressive << gray;
            ASSERT_EQ(fromJpeg->width, 30);
            ASSERT_EQ(fromJpeg->height, 20);
            // Lossy, but close: pixel (29, 19) is about (203, 95, 90) in colour, 203 in grey.
            const unsigned char* p = &fromJpeg->rgba[(19 * 30 + 29) * 4];
            EXPECT_NEAR(p[0], 203, 12);
            EXPECT_NEAR(p[1], gray ? 203 : 95, 12);
            EXPECT_NEAR(p[2], gray ? 203 : 90, 12);
            EXPECT_EQ(p[3], 255);
        }
    }
}

TEST(WebPictureDecoder, TheSideLimitHoldsForBothFormats) {
    const int max = ImageLoader::MAX_SIDE;
    struct Case {
        std::string bytes;
        bool decodes;
    };
    const Case cases[] = {
        {png(max, 1), true},  {png(1, max), true},  {png(max + 1, 1), false},  {png(1, max + 1), false},
        {jpeg(max, 1), true}, {jpeg(1, max), true}, {jpeg(max + 1, 1), false}, {jpeg(1, max + 1), false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(decode(c.bytes, &why).has_value(), c.decodes) << why;
        if (!c.decodes) {
            EXPECT_EQ(why, "picture too large");
        }
    }
}

TEST(WebPictureDecoder, PicturesCutShortAreRefused) {
    // A JPEG cut anywhere, even in its end marker, is refused: libjpeg would fill the rest grey.
    for (const std::string& whole : {jpeg(16, 16), jpeg(16, 16, true), seed("small-rgb.jpg")}) {
        ASSERT_TRUE(decode(whole));
        for (std::size_t cut = 0; cut < whole.size(); ++cut)
            EXPECT_FALSE(decode(whole.substr(0, cut))) << cut << " of " << whole.size();
    }
    // A PNG cut before its 12-byte end chunk lacks pixels and is refused; one that
    // lacks only the end chunk has every pixel and shows.
    for (const std::string& whole : {png(16, 16), seed("small-rgba.png")}) {
        ASSERT_TRUE(decode(whole));
        for (std::size_t cut = 0; cut < whole.size(); ++cut)
            EXPECT_EQ(decode(whole.substr(0, cut)).has_value(), cut >= whole.size() - 12) << cut << " of " << whole.size();
    }
}

TEST(WebPictureDecoder, OnlyTheSignaturesOfPngAndJpegAreTaken) {
    using F = WebPictureDecoder::Format;
    EXPECT_EQ(WebPictureDecoder::formatOf(png(2, 2)), F::Png);
    EXPECT_EQ(WebPictureDecoder::formatOf(jpeg(2, 2)), F::Jpeg);
    for (const std::string& other :
         {std::string("GIF89a\x01\x00\x01\x00", 10), std::string("BM\x3a\0\0\0", 6), std::string("P6\n1 1\n255\n\0\0\0", 14),
          std::string("\x89PNG\r\n\x1a", 7), std::string("\xff\xd8", 2), std::string()}) {
        EXPECT_EQ(WebPictureDecoder::formatOf(other), F::Unknown);
        EXPECT_FALSE(decode(other));
    }
}

TEST(WebPictureDecoder, AJpegOfEndlessScansIsRefused) {
    const std::string progressive = jpeg(8, 8, true);
    ASSERT_TRUE(decode(progressive));
    std::string why;
    EXPECT_FALSE(decode(withFirstScanRepeated(progressive, WebPictureDecoder::MAX_JPEG_SCANS + 50), &why));
    EXPECT_EQ(why, "JPEG with too many scans");
}
