// Web pictures: the bytes of a download, decoded the way the image loader
// decodes them, then made into a texture. A picture that decodes has the
// size it claims and no side over the loader's limit.
#include "FuzzSupport.h"
#include "platform/controls/ImageLoader.h"
#include "platform/controls/WebPictureDecoder.h"
#include "platform/display/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    using platform::WebPictureDecoder;
    const std::string bytes = fuzz::text(data, size);
    (void)WebPictureDecoder::formatOf(bytes);
    std::string why;
    auto picture = WebPictureDecoder::decode(bytes, platform::ImageLoader::MAX_SIDE, &why);
    if (!picture) return 0;
    const int w = picture->width, h = picture->height;
    if (w <= 0 || h <= 0 || w > platform::ImageLoader::MAX_SIDE || h > platform::ImageLoader::MAX_SIDE) std::abort();
    if (picture->rgba.size() != static_cast<std::size_t>(w) * h * 4) std::abort();
    auto texture = platform::Texture::fromPixels(w, h, std::move(picture->rgba));
    if (!texture || texture->width() != static_cast<float>(w)) std::abort();
    return 0;
}
