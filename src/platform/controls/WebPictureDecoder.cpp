#include "platform/controls/WebPictureDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace platform {

namespace {

using Picture = WebPictureDecoder::Picture;

bool fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// Why a picture of the size its header states is refused, or null.
const char* sizeRefusal(unsigned long width, unsigned long height, int maxSide) {
    if (width == 0 || height == 0) return "picture without pixels";
    if (width > static_cast<unsigned long>(maxSide) || height > static_cast<unsigned long>(maxSide))
        return "picture too large";
    return nullptr;
}

bool decodePng(std::string_view bytes, int maxSide, Picture& out, std::string* why) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return fail(why, "broken PNG header");
    if (const char* refusal = sizeRefusal(image.width, image.height, maxSide)) {
        png_image_free(&image);
        return fail(why, refusal);
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // Frees the image's state whether it succeeds or not.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return fail(why, "broken PNG data");
    return true;
}

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back into decodeJpegSteps. Everything that must survive the jump
// lives in this job, which the caller owns.
struct JpegJob {
    jpeg_error_mgr errors; // first, so the library's pointer to it is a pointer to the job
    std::jmp_buf jump;
    jpeg_decompress_struct info;
    jpeg_progress_mgr progress;
    // Set between the jump point and a jump, read only after it: members of
    // the job stay in memory, where a jump cannot lose them.
    bool truncated = false;
    bool tooManyScans = false;
    const char* refusal = nullptr;
};

JpegJob& jobOf(j_common_ptr c) { return *reinterpret_cast<JpegJob*>(c->err); }

[[noreturn]] void jpegFatal(j_common_ptr c) { std::longjmp(jobOf(c).jump, 1); }

void jpegMessage(j_common_ptr c, int level) {
    // Warnings go nowhere; the one that says the data ended early refuses the picture.
    if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF) jobOf(c).truncated = true;
}

void jpegSilent(j_common_ptr) {}

void jpegProgress(j_common_ptr c) {
    if (!c->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > WebPictureDecoder::MAX_JPEG_SCANS) {
        jobOf(c).tooManyScans = true;
        jpegFatal(c);
    }
}

// Runs the library from header to last row. Kept apart from any object with
// a destructor: a fatal error lands back on the setjmp below.
bool decodeJpegSteps(JpegJob& job, std::string_view bytes, int maxSide, Picture& out, std::string* why) {
    job.info.err = jpeg_std_error(&job.errors);
    job.errors.error_exit = jpegFatal;
    job.errors.emit_message = jpegMessage;
    job.errors.output_message = jpegSilent;
    if (setjmp(job.jump)) {
        jpeg_destroy_decompress(&job.info);
        return fail(why, job.tooManyScans ? "JPEG with too many scans" : "broken JPEG");
    }
    jpeg_create_decompress(&job.info);
    job.progress.progress_monitor = jpegProgress;
    job.info.progress = &job.progress;
    jpeg_mem_src(&job.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&job.info, TRUE) != JPEG_HEADER_OK)
        job.refusal = "JPEG without a picture";
    else if (job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK)
        job.refusal = "CMYK JPEG";
    else
        job.refusal = sizeRefusal(job.info.image_width, job.info.image_height, maxSide);
    if (job.refusal) {
        jpeg_destroy_decompress(&job.info);
        return fail(why, job.refusal);
    }
    job.info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&job.info);
    out.width = static_cast<int>(job.info.output_width);
    out.height = static_cast<int>(job.info.output_height);
    const std::size_t stride = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(stride * static_cast<std::size_t>(out.height));
    while (job.info.output_scanline < job.info.output_height) {
        JSAMPROW row = out.rgba.data() + stride * job.info.output_scanline;
        jpeg_read_scanlines(&job.info, &row, 1);
    }
    jpeg_finish_decompress(&job.info);
    jpeg_destroy_decompress(&job.info);
    if (job.truncated) return fail(why, "JPEG cut short");
    return true;
}

bool decodeJpeg(std::string_view bytes, int maxSide, Picture& out, std::string* why) {
    JpegJob job{};
    return decodeJpegSteps(job, bytes, maxSide, out, why);
}

} // namespace

WebPictureDecoder::Format WebPictureDecoder::formatOf(std::string_view bytes) {
    static constexpr unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr unsigned char jpeg[] = {0xff, 0xd8, 0xff};
    auto startsWith = [&](const unsigned char* sig, std::size_t n) {
        return bytes.size() >= n && std::memcmp(bytes.data(), sig, n) == 0;
    };
    if (startsWith(png, sizeof png)) return Format::Png;
    if (startsWith(jpeg, sizeof jpeg)) return Format::Jpeg;
    return Format::Unknown;
}

std::optional<WebPictureDecoder::Picture> WebPictureDecoder::decode(std::string_view bytes, int maxSide,
                                                                    std::string* why) {
    Picture picture;
    bool ok = false;
    switch (formatOf(bytes)) {
    case Format::Png:
        ok = decodePng(bytes, maxSide, picture, why);
        break;
    case Format::Jpeg:
        ok = decodeJpeg(bytes, maxSide, picture, why);
        break;
    case Format::Unknown:
        ok = fail(why, "neither PNG nor JPEG");
        break;
    }
    if (!ok) return std::nullopt;
    return picture;
}

} // namespace platform
