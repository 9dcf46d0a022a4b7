#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Decodes pictures downloaded from the web, which anyone may have made.
// Only PNG and JPEG are taken, told apart by their signatures and decoded by
// libpng and libjpeg-turbo; every other format is refused unread. The size a
// picture's header states is checked before a single pixel is decoded, and a
// picture cut short is refused rather than shown half grey.
class WebPictureDecoder {
public:
    enum class Format { Unknown, Png, Jpeg };

    // Straight (not premultiplied) RGBA, rows top to bottom.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    // A progressive JPEG may announce thousands of scans, each a pass over
    // the whole picture; real ones have about ten.
    static constexpr int MAX_JPEG_SCANS = 100;

    static Format formatOf(std::string_view bytes);
    // The picture, or none (with the reason in `why` when given) for another
    // format, a side of 0 or over `maxSide`, or data that does not decode.
    static std::optional<Picture> decode(std::string_view bytes, int maxSide, std::string* why = nullptr);
};

} // namespace platform
