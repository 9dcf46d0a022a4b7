/*
 * Fills a scrolling column one news item at a time. loadPage() sends a request, onPage() turns the
 * answer into a card above the footer, and the card's report reaches cardLoaded(), which asks for
 * another page while there is room. After that, scrollEnded() drives the loading. requesting_
 * keeps requests from overlapping and is cleared by either answer, while page_ moves on only when
 * an item arrived.
 */
#include "ui/news/NewsHolder.h"

#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/remote/ServerError.h"
#include "lang/LanguageManager.h"
#include "lang/Strings.h"
#include "ui/UITheme.h"

NewsHolder::NewsHolder() {
    setName("NewsHolder");
    setSize(WIDTH, HEIGHT);
}

void NewsHolder::initialize() {
    title_ = MyLabel::create(App::_I_().languages->STRINGS().news);
    title_->style(UITheme::TEXT_FORMAT_30);
    title_->textHorizontalAlign("center");
    title_->setWidth(WIDTH);
    addChild(title_);
    list_ = platform::ScrollContainer::create();
    list_->setName("newsList");
    list_->setWidth(LIST_WIDTH);
    list_->setMaxHeight(LIST_MAX_HEIGHT);
    list_->setVerticalLayout(true, GAP);
    list_->setScrollsHorizontally(false);
    list_->setPosition(LIST_X, LIST_Y);
    addChild(list_);
    footer_ = TinyLoadingIndicator::create(LIST_WIDTH, FOOTER_HEIGHT);
    footer_->setName("newsFooter");
    list_->viewPort()->addChild(footer_);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    list_->addEventListener(platform::ScrollContainer::SCROLL_COMPLETE, [weak](platform::Event&) {
        auto self = std::static_pointer_cast<NewsHolder>(weak.lock());
        if (self && !self->isDisposed()) self->scrollEnded();
    });
    // Comes last because onPage() uses list_ and footer_, which must exist before an answer is
    // handled.
    loadPage();
}

void NewsHolder::draw() { title_->setPosition(0, 0); }

// The footer shares the view port with the cards, so the cast is what leaves it out. Before
// initialization the result is empty.
std::vector<std::shared_ptr<NewsComponent>> NewsHolder::cards() const {
    std::vector<std::shared_ptr<NewsComponent>> out;
    if (!list_) return out;
    const auto& view = list_->viewPort();
    for (std::size_t i = 0; i < view->numChildren(); ++i)
        if (auto c = std::dynamic_pointer_cast<NewsComponent>(view->getChildAt(static_cast<int>(i)))) out.push_back(c);
    return out;
}

void NewsHolder::loadPage() {
    if (requesting_ || isDisposed() || !App::_I_().api) return;
    requesting_ = true;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // An answer may come after the holder is gone or disposed; both cases give null here and the
    // answer is dropped.
    auto alive = [weak]() -> std::shared_ptr<NewsHolder> {
        auto self = std::static_pointer_cast<NewsHolder>(weak.lock());
        return self && !self->isDisposed() ? self : nullptr;
    };
    App::_I_().api->getNews(
        page_,
        [alive](const nlohmann::json& data) {
            if (auto self = alive()) self->onPage(data);
        },
        [alive](const ServerError& error) {
            if (auto self = alive()) self->onFailure(error);
        });
}

void NewsHolder::onPage(const nlohmann::json& data) {
    requesting_ = false;
    if (!data.is_object() || !data.contains("n") || !data["n"].is_object()) {
        // The end of the news: the same page is asked for again on a later load.
        removeFooter();
        return;
    }
    // Counted only for a real item, so after a failure or an empty answer the next load asks for
    // the same page.
    ++page_;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto card = NewsComponent::create(NewsDataModel::parse(data["n"]), [weak] {
        auto self = std::static_pointer_cast<NewsHolder>(weak.lock());
        if (self && !self->isDisposed()) self->cardLoaded();
    });
    const auto& view = list_->viewPort();
    // Inserting at the footer's index pushes the footer down and keeps it last.
    const int at = footerShown() ? view->getChildIndex(footer_.get()) : static_cast<int>(view->numChildren());
    view->addChildAt(card, at);
    // Laid out at once, so the card starts its picture without waiting for a frame.
    list_->invalidate();
    list_->validate();
}

void NewsHolder::onFailure(const ServerError& error) {
    requesting_ = false;
    removeFooter();
    Log::ee("news: page $$ could not be loaded ($$)", page_, error.id);
}

void NewsHolder::removeFooter() {
    if (!footerShown()) return;
    // Only detached, not disposed: footer_ still owns it, and footerShown() tells the state from
    // its parent.
    footer_->removeFromParent();
    list_->invalidate();
}

void NewsHolder::cardLoaded() {
    list_->invalidate();
    list_->validate();
    // The column's own height: the view itself never grows past its maximum.
    const float filled = list_->viewPort()->height() - (footerShown() ? FOOTER_HEIGHT : 0);
    // With the footer shown, a column 590 high counts as 540 and asks for another page; at 600 it
    // counts as 550 and loading stops until the player scrolls.
    if (filled < LIST_MAX_HEIGHT) loadPage();
}

void NewsHolder::scrollEnded() {
    const float pos = list_->verticalScrollPosition(), max = list_->maxVerticalScrollPosition();
    // With the footer shown, loading starts 30 units early: for a maximum of 400, at 370. Without
    // it the very end must be reached.
    if (pos >= (footerShown() ? max - 30 : max)) loadPage();
}

void NewsHolder::dispose() {
    // A detached footer is no longer among the children, so the base class cannot reach it.
    if (footer_ && !footer_->parent()) footer_->dispose();
    Control::dispose();
}
