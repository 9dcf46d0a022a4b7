#pragma once
#include <memory>
#include <string>
#include "platform/controls/Control.h"
#include "platform/display/Texture.h"
#include "platform/events/LifeToken.h"
#include "platform/http/HttpClient.h"

namespace platform {

class Image;

// Shows a picture from a web address. The download runs through the HTTP
// client without stalling a frame and the picture appears on the main
// thread when it arrives ("complete"); any failure (transport, status,
// a format other than PNG or JPEG, undecodable bytes, a picture wider or
// higher than `MAX_SIDE`; see WebPictureDecoder) shows no picture and
// raises "error". A new source, or
// disposing, drops the pending download. With a set width and height the
// picture is scaled to fit inside them, centred, keeping its proportions;
// with only one of them set it is scaled to that side.
class ImageLoader : public Control {
public:
    explicit ImageLoader(std::shared_ptr<HttpClient> client = nullptr);
    ~ImageLoader() override;
    static std::shared_ptr<ImageLoader> create(std::shared_ptr<HttpClient> client = nullptr) {
        return std::make_shared<ImageLoader>(std::move(client));
    }
    std::string kind() const override { return "ImageLoader"; }
    // The largest side of a picture that is decoded (what every phone's GPU takes).
    static constexpr int MAX_SIDE = 4096;

    const std::string& source() const { return source_; }
    void setSource(const std::string& url);
    bool isLoading() const { return pending_ != 0; }
    // The picture shown, or null.
    const TexturePtr& texture() const { return texture_; }

    void dispose() override;

protected:
    void draw() override;

private:
    void cancel();
    std::shared_ptr<HttpClient> client_;
    std::string source_;
    HttpClient::Handle pending_ = 0;
    TexturePtr texture_;
    std::shared_ptr<Image> image_;
    LifeToken life_;
};

} // namespace platform
