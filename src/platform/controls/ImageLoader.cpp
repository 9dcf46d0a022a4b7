/*
 * Downloads a picture, decodes it and shows it as a child image scaled to the control's size.
 * setSource() drops the old request and picture before it asks for the new one; the answer either
 * raises "error" or stores texture and image together, so draw() can rely on the texture whenever
 * there is an image.
 */
#include "platform/controls/ImageLoader.h"

#include <algorithm>

#include "platform/controls/WebPictureDecoder.h"
#include "platform/display/Image.h"
#include "platform/events/PlatformLog.h"

namespace platform {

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
    // The same address returns early, even after an error, so loading it again takes a different
    // source in between.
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
    // Needs a shared_ptr owner already, so this cannot run from a constructor. The weak pointer
    // lets the control die while the request is under way.
    auto weak = std::weak_ptr<DisplayObject>(shared_from_this());
    pending_ = client_->get(
        url,
        [this, weak](const HttpResponse& r) {
            // Holds the control alive to the end of the callback, even if a listener lets go of
            // the last other reference.
            auto self = weak.lock();
            if (!self || isDisposed()) return;
            pending_ = 0;
            TexturePtr tex;
            if (r.ok() && r.status >= 200 && r.status < 300) {
                std::string why;
                if (auto picture = WebPictureDecoder::decode(r.body, MAX_SIDE, &why))
                    tex = Texture::fromPixels(picture->width, picture->height, std::move(picture->rgba));
                else
                    logError("web picture refused: " + why);
            }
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
        // A 400 by 200 picture in a 100 by 100 box gets s = min(0.25, 0.5) = 0.25: it is drawn 100
        // by 50 and placed at y = 25.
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
