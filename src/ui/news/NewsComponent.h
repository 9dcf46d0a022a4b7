#pragma once
#include <functional>
#include <memory>

#include "data/model/NewsDataModel.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/Control.h"
#include "platform/controls/ImageLoader.h"
#include "platform/display/Image.h"
#include "platform/http/HttpClient.h"
#include "ui/component/MyLabel.h"

// One news card: a web picture, a link that opens in the browser and a text,
// any of them left out. Built on its first validation; `onLoaded` runs once,
// when the card has its final layout (with the picture, or without it when
// there is none or it could not be loaded).
class NewsComponent : public platform::Control {
public:
    static constexpr float WIDTH = 850;
    static constexpr float MARGIN = 15;
    static constexpr float INNER_WIDTH = WIDTH - 2 * MARGIN;
    // Larger picture downloads are refused before they are decoded.
    static constexpr std::size_t MAX_PICTURE_BYTES = 4u << 20;

    NewsComponent(NewsDataModel news, std::function<void()> onLoaded);
    static std::shared_ptr<NewsComponent> create(NewsDataModel news, std::function<void()> onLoaded) {
        return std::make_shared<NewsComponent>(std::move(news), std::move(onLoaded));
    }
    std::string kind() const override { return "NewsComponent"; }

    // Only web addresses are opened from a card; anything else is logged.
    static bool opensLink(const std::string& url);
    // Opens the card's link as a touch on it would; answers whether it opened.
    bool openLink();

    // The client news pictures are fetched with: loopback plain http only
    // where the build allows it, and at most MAX_PICTURE_BYTES.
    static std::shared_ptr<platform::HttpClient> pictureClient();
    static void setPictureClient(std::shared_ptr<platform::HttpClient> client);

    const NewsDataModel& news() const { return news_; }
    bool loadedReported() const { return reported_; }
    const std::shared_ptr<platform::ImageLoader>& picture() const { return picture_; }
    const MyLabelPtr& linkLabel() const { return link_; }
    const MyLabelPtr& textLabel() const { return text_; }
    const std::shared_ptr<platform::Image>& background() const { return bg_; }

    void dispose() override;

protected:
    void initialize() override;
    void draw() override;

private:
    void pictureEnded(bool loaded);
    void report();

    NewsDataModel news_;
    std::function<void()> onLoaded_;
    bool reported_ = false;
    bool pictureShown_ = false;
    std::shared_ptr<platform::Image> bg_;
    std::shared_ptr<platform::ImageLoader> picture_;
    MyLabelPtr link_, text_;
    platform::ClockHandle reportCall_ = 0;
};
