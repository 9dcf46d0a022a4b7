#include "platform/controls/ImageLoader.h"

#include <algorithm>

#include <stb/stb_image.h>

#include "platform/display/Image.h"

namespace platform {

namespace {
// The size of a picture as its header states it, before anything is decoded:
// a small download can claim a picture of gigabytes once decoded.
bool sizeAcceptable(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > 0x7fffffff) return false;
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                               &n))
        return false;
    return w > 0 && h > 0 && w <= ImageLoader::MAX_SIDE && h <= ImageLoader::MAX_SIDE;
}
} // namespace

ImageLoader::ImageLoader(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {
    if (!client_) client_ = HttpClient::shared();
}

ImageLoader::~ImageLoader() { cancel(); }

void ImageLoader::dispose() {
    cancel();
    Control::dispose();
}

void ImageLoader::cancel() {
    if (pending_ && client_) client_->cancel(pending_);
    pending_ = 0;
}

void ImageLoader::setSource(const std::string& url) {
    if (url == source_) return;
    cancel();
    source_ = url;
    texture_.reset();
    if (image_) image_->removeFromParent();
    image_.reset();
    invalidate();
    if (url.empty() || !client_) return;
    // A new source (or a new token) silences the old answer.
    life_.reset();
    auto weak = std::weak_ptr<DisplayObject>(shared_from_this());
    pending_ = client_->get(
        url,
        [this, weak](const HttpResponse& r) {
            auto self = weak.lock();
            if (!self || isDisposed()) return;
            pending_ = 0;
            TexturePtr tex;
            if (r.ok() && r.status >= 200 && r.status < 300 && sizeAcceptable(r.body))
                tex = Texture::fromEncoded(reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size(), 1,
                                           "web picture");
            if (!tex) {
                dispatchEventWith("error");
                return;
            }
            texture_ = tex;
            image_ = Image::create(tex);
            image_->setTouchable(false);
            addChild(image_);
            invalidate();
            dispatchEventWith("complete");
        },
        life_.watch());
}

void ImageLoader::draw() {
    if (!image_) {
        setMeasuredSize(0, 0);
        return;
    }
    const float tw = texture_->width(), th = texture_->height();
    // One set side scales the picture to it; two fit it inside them.
    float s = 1;
    if (tw > 0 && th > 0) {
        if (hasExplicitWidth() && hasExplicitHeight())
            s = std::min(explicitWidth() / tw, explicitHeight() / th);
        else if (hasExplicitWidth())
            s = explicitWidth() / tw;
        else if (hasExplicitHeight())
            s = explicitHeight() / th;
    }
    setMeasuredSize(tw * s, th * s);
    const float w = actualWidth(), h = actualHeight();
    image_->setSize(tw * s, th * s);
    image_->setPosition((w - tw * s) / 2, (h - th * s) / 2);
}

} // namespace platform
