#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/controls/Control.h"
#include "platform/controls/ScrollContainer.h"
#include "ui/component/MyLabel.h"
#include "ui/component/TinyLoadingIndicator.h"
#include "ui/news/NewsComponent.h"

class ServerError;

// The news list: a title over a scrolling column of cards that asks the back
// end for one item per page, one page at a time, until the cards fill the
// view and then whenever the player scrolls to the end. The footer shows
// while more news may come.
class NewsHolder : public platform::Control {
public:
    static constexpr float WIDTH = 880;
    static constexpr float HEIGHT = 600;
    static constexpr float LIST_X = 15;
    static constexpr float LIST_Y = 45;
    static constexpr float LIST_WIDTH = 850;
    static constexpr float LIST_MAX_HEIGHT = 550;
    static constexpr float GAP = 10;
    static constexpr float FOOTER_HEIGHT = 50;

    NewsHolder();
    static std::shared_ptr<NewsHolder> create() { return std::make_shared<NewsHolder>(); }
    std::string kind() const override { return "NewsHolder"; }

    // Asks for the next page unless one is under way.
    void loadPage();

    int nextPage() const { return page_; }
    bool isRequesting() const { return requesting_; }
    bool footerShown() const { return footer_ && footer_->parent() != nullptr; }
    const std::shared_ptr<platform::ScrollContainer>& list() const { return list_; }
    const MyLabelPtr& title() const { return title_; }
    std::vector<std::shared_ptr<NewsComponent>> cards() const;

    void dispose() override;

protected:
    void initialize() override;
    void draw() override;

private:
    void onPage(const nlohmann::json& data);
    void onFailure(const ServerError& error);
    void removeFooter();
    void cardLoaded();
    void scrollEnded();

    int page_ = 1;
    bool requesting_ = false;
    MyLabelPtr title_;
    std::shared_ptr<platform::ScrollContainer> list_;
    std::shared_ptr<TinyLoadingIndicator> footer_;
};
