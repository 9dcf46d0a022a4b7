/*
 * Shows one news item as a stack of optional parts and tells its owner once when the height can be
 * relied on. initialize() creates just the parts the model has, and draw() stacks them and sizes
 * the plate around them. The report takes one of two paths: with a picture it waits for the
 * loader's "complete" or "error" event, without one it comes from a deferred clock call. Both end
 * in report(), which lets only the first through. All cards fetch through one shared HTTP client,
 * made on first use.
 */
#include "ui/news/NewsComponent.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Log.h"
#include "data/remote/BackendAddress.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/TouchEvent.h"
#include "platform/runtime/Links.h"
#include "platform/runtime/Runtime.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
// Returned by reference so that the getter can fill the slot and the setter can replace it.
std::shared_ptr<platform::HttpClient>& pictureSlot() {
    static std::shared_ptr<platform::HttpClient> client;
    return client;
}
} // namespace

NewsComponent::NewsComponent(NewsDataModel news, std::function<void()> onLoaded)
    : news_(std::move(news)), onLoaded_(std::move(onLoaded)) {
    setName("NewsComponent");
    setWidth(WIDTH);
}

// The scheme is compared in lower case, so "HTTPS" passes. For a scheme of four letters the colon
// is at index 4, so the address must be longer than 7 characters and the one at index 7 must not
// be a slash. Text without a colon is refused at once, and what passes here must still satisfy the
// platform's own check.
bool NewsComponent::opensLink(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    // std::tolower is undefined for negative values, so each character goes in as unsigned char.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "https:" alone, or "http:relative", names no site.
    const bool web = (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 &&
                     url.size() > colon + 3 && url[colon + 3] != '/';
    return web && platform::isOpenableLink(url);
}

bool NewsComponent::openLink() {
    if (!news_.link) return false;
    if (!opensLink(*news_.link)) {
        Log::e("news: a link that is not a web address is not opened");
        return false;
    }
    return platform::openLink(*news_.link);
}

// The options are read only when the client is built; later calls return the same object.
std::shared_ptr<platform::HttpClient> NewsComponent::pictureClient() {
    auto& slot = pictureSlot();
    if (!slot) {
        platform::HttpOptions o;
        o.allowLoopbackHttp = BackendAddress::loopbackAllowed();
        o.maxAnswerBytes = MAX_PICTURE_BYTES;
        slot = std::make_shared<platform::HttpClient>(o);
        if (auto* rt = platform::Runtime::current()) slot->attach(*rt);
    }
    return slot;
}

// Passing null empties the slot, and the next pictureClient() call builds a default client again.
void NewsComponent::setPictureClient(std::shared_ptr<platform::HttpClient> client) {
    pictureSlot() = std::move(client);
}

void NewsComponent::initialize() {
    bg_ = UIImages::plate("popup_bg", WIDTH, 2 * MARGIN);
    bg_->setTouchable(false);
    addChild(bg_);
    const auto& d = uiDirection();
    if (news_.imagePath && !news_.imagePath->empty()) {
        picture_ = platform::ImageLoader::create(pictureClient());
        picture_->setName("newsPicture");
        picture_->setTouchable(false);
        picture_->setWidth(INNER_WIDTH);
        addChild(picture_);
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        auto ended = [weak](bool loaded) {
            auto self = std::static_pointer_cast<NewsComponent>(weak.lock());
            if (self && !self->isDisposed()) self->pictureEnded(loaded);
        };
        // Both listeners are in place before setSource(), so a load that ends during that call is
        // still noticed.
        picture_->addEventListener("complete", [ended](platform::Event&) { ended(true); });
        picture_->addEventListener("error", [ended](platform::Event&) { ended(false); });
        picture_->setSource(*news_.imagePath);
    }
    if (news_.link) {
        link_ = MyLabel::create(*news_.link);
        link_->setName("newsLink");
        link_->style(UITheme::TEXT_FORMAT_LINK);
        link_->textHorizontalAlign(std::string(d.alignment));
        // A maximum rather than a fixed width: a short link keeps a narrow box, and draw() has to
        // align that box itself.
        link_->setMaxWidth(INNER_WIDTH);
        // The whole label box takes the touch, with the click sound.
        link_->setTouchable(true);
        link_->enableClickSound(true);
        addChild(link_);
        link_->addEventListener(platform::DisplayEvents::TOUCH, [this](platform::Event& e) {
            auto* te = platform::TouchEvent::from(e);
            if (te && te->getTouch(link_.get(), platform::TouchPhase::Ended)) openLink();
        });
    }
    if (news_.text) {
        text_ = MyLabel::create(*news_.text);
        text_->setName("newsText");
        text_->style(UITheme::TEXT_FORMAT_18);
        text_->setWordWrap(true);
        text_->textHorizontalAlign(std::string(d.alignment));
        text_->setWidth(INNER_WIDTH);
        addChild(text_);
    }
    // A card without a picture is final now; it reports once the layout is done.
    if (!picture_) {
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        // Deferred even with zero delay, because the callback may lay out the owner's list again,
        // which must not happen while this card is still being initialized.
        reportCall_ = platform::FrameClock::main().delayCall(
            [weak] {
                auto self = std::static_pointer_cast<NewsComponent>(weak.lock());
                if (self && !self->isDisposed()) self->report();
            },
            0, weak);
    }
}

// y is where the next part goes and already includes the margin after the last one. A lone text 40
// high gives 15 + 40 + 15 = 70. A picture takes no room until it has loaded.
void NewsComponent::draw() {
    const bool rtl = uiDirection().RTLneededOffsetValue != 0;
    float y = MARGIN;
    if (picture_ && pictureShown_) {
        picture_->setPosition(MARGIN, y);
        y += picture_->height() + MARGIN;
    }
    if (link_) {
        link_->validate();
        // In right-to-left layout the box ends at the right margin: a link 300 wide starts at 850
        // - 15 - 300 = 535.
        link_->setPosition(std::floor(rtl ? WIDTH - MARGIN - link_->width() : MARGIN), y);
        y += link_->height() + MARGIN;
    }
    if (text_) {
        text_->validate();
        text_->setPosition(MARGIN, y);
        y += text_->height() + MARGIN;
    }
    // With no parts y is still 15, so the height is raised to 30, one margin above and one below.
    const float h = std::max(y, 2 * MARGIN);
    bg_->setWidth(WIDTH);
    bg_->setHeight(h);
    setMeasuredSize(WIDTH, h);
}

void NewsComponent::pictureEnded(bool loaded) {
    pictureShown_ = loaded;
    if (picture_) picture_->setVisible(loaded);
    // Validated at once, so the owner measures the new height when report() calls it.
    invalidate();
    validate();
    report();
}

void NewsComponent::report() {
    if (reported_) return;
    reported_ = true;
    // The callback is called through a copy because it may dispose the card, which clears
    // onLoaded_ while it is running. reported_ is already set, so a nested call returns early.
    if (auto cb = onLoaded_) cb();
}

void NewsComponent::dispose() {
    // Cleared first, so a report() that still arrives finds nothing to call.
    onLoaded_ = nullptr;
    if (reportCall_) platform::FrameClock::main().remove(reportCall_);
    reportCall_ = 0;
    Control::dispose();
}
