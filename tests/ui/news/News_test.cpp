/*
 * Checks the news list from paging to pictures and links. Two channels feed it: the item requests
 * go to a scripted transport that the test answers by hand, while pictures go through a real HTTP
 * client that has to be polled. Each answered item becomes a card, and the next page is asked for
 * until the view is full or an answer holds no item. After that, scrolling to the end asks for
 * more. Opened links are recorded instead of reaching the system.
 */
#include <httplib.h>

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/remote/BackendDoubles.h"
#include "data/remote/ServerDataController.h"
#include "platform/runtime/Links.h"
#include "support/Polling.h"
#include "ui/UiFixture.h"
#include "ui/news/NewsPopup.h"

namespace {

// Makes a plain PNG in memory, each channel set to 180. The writer hands its output to the
// callback, which appends, so it may come in one piece or several.
std::string pngBytes(int w, int h) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4, 180);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

class NewsTest : public UiTest {
protected:
    // The fixture's own set-up has to run first, as it provides the App that the api is put into.
    // The token is set before any holder sends a request.
    void SetUp() override {
        UiTest::SetUp();
        App::_I_().api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport);
        App::_I_().api->setToken(std::string("token-1"));
        platform::HttpOptions o;
        // The picture server below speaks plain http on the loopback address, which needs this
        // permission.
        o.allowLoopbackHttp = true;
        // Uses the same limit as the component, so the refusal of a big download is tested at the
        // real boundary.
        o.maxAnswerBytes = NewsComponent::MAX_PICTURE_BYTES;
        pictures = std::make_shared<platform::HttpClient>(o);
        NewsComponent::setPictureClient(pictures);
        platform::setLinkRecorder([this](const std::string& url) { opened.push_back(url); });
    }
    // The popups go first, while the client and recorder they may use are still in place. The
    // recorder captures this and must not outlive the test.
    void TearDown() override {
        popups->purge();
        platform::setLinkRecorder(nullptr);
        NewsComponent::setPictureClient(nullptr);
        UiTest::TearDown();
    }
    std::shared_ptr<NewsHolder> holder() {
        auto h = NewsHolder::create();
        stage->addChild(h);
        h->validate();
        return h;
    }
    // Answers the oldest unanswered request with one item, or none.
    void item(const std::string& n) { transport->answerBody(R"({"v":3.211,"d":{"n":)" + n + "}}"); }
    void noItem() { transport->answerBody(R"({"v":3.211,"d":{}})"); }
    std::string page(std::size_t i) const { return transport->requests.at(i).field("page").value_or("?"); }
    // Requests sent less answers given; a value of 1 means a page is being loaded.
    std::size_t unanswered() const { return transport->requests.size() - transport->answered; }
    // Returns a whole item as JSON, not just its text. The sentences hold no quotes or
    // backslashes, so they need no escaping.
    static std::string longText(int lines) {
        std::string t;
        for (int i = 0; i < lines; ++i) t += "A line of news that is long enough to fill most of one row of the card. ";
        return R"({"t":")" + t + R"("})";
    }

    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::shared_ptr<platform::HttpClient> pictures;
    std::vector<std::string> opened;
};

TEST_F(NewsTest, ThreeItemsInALargeViewAskForFourPagesAndDropTheFooter) {
    auto h = holder();
    ASSERT_TRUE(h->footerShown());
    // Each answer brings the next request: item 1 leads to page 2, item 3 to page 4. Short cards
    // leave the view unfilled, which keeps the loading going.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(transport->requests.size(), static_cast<std::size_t>(i));
        EXPECT_EQ(page(i - 1), std::to_string(i));
        // One page at a time: a load while one runs is dropped.
        h->loadPage();
        EXPECT_EQ(unanswered(), 1u);
        item(R"({"t":"short news"})");
        run(0.05);
    }
    ASSERT_EQ(transport->requests.size(), 4u);
    EXPECT_EQ(page(3), "4");
    noItem();
    EXPECT_FALSE(h->footerShown());
    EXPECT_EQ(h->cards().size(), 3u);
    // An empty answer does not use up its page number, so page 4 can be asked for again later.
    EXPECT_EQ(h->nextPage(), 4);
    // A text-only card is its text and two margins high.
    auto card = h->cards().front();
    EXPECT_FLOAT_EQ(card->height(), card->textLabel()->height() + 30);
    EXPECT_EQ(card->picture(), nullptr);
    EXPECT_EQ(card->linkLabel(), nullptr);
    // The end of the list asks for the same page again.
    h->list()->dispatchEventWith(platform::ScrollContainer::SCROLL_COMPLETE);
    ASSERT_EQ(transport->requests.size(), 5u);
    EXPECT_EQ(page(4), "4");
}

TEST_F(NewsTest, PagesStopOnceTheCardsFillTheViewAndResumeAtTheEndOfAScroll) {
    auto h = holder();
    std::size_t asked = 0;
    // Goes on as long as the last answer led to a new request. On leaving, asked is the number of
    // requests, all of them answered; the bound of 20 ends the loop if the paging never stops.
    while (transport->requests.size() > asked && asked < 20) {
        asked = transport->requests.size();
        item(longText(6));
        run(0.05);
    }
    ASSERT_LT(asked, 20u);
    const auto cards = h->cards().size();
    EXPECT_GE(cards, 2u);
    EXPECT_EQ(unanswered(), 0u);
    EXPECT_TRUE(h->footerShown());
    // The column stops growing at 550: the cards but the last stood below it.
    float above = -NewsHolder::GAP;
    for (std::size_t i = 0; i + 1 < cards; ++i) above += h->cards()[i]->height() + NewsHolder::GAP;
    EXPECT_LT(above, NewsHolder::LIST_MAX_HEIGHT);
    EXPECT_FLOAT_EQ(h->list()->height(), NewsHolder::LIST_MAX_HEIGHT);
    // At rest away from the end nothing is asked for.
    h->list()->setVerticalScrollPosition(0);
    h->list()->dispatchEventWith(platform::ScrollContainer::SCROLL_COMPLETE);
    EXPECT_EQ(transport->requests.size(), asked);
    // Within 30 of the end while the footer shows: the next page.
    h->list()->setVerticalScrollPosition(h->list()->maxVerticalScrollPosition() - 29);
    h->list()->dispatchEventWith(platform::ScrollContainer::SCROLL_COMPLETE);
    ASSERT_EQ(transport->requests.size(), asked + 1);
    // asked is the index of the request just made, as the earlier ones fill 0 to asked - 1. With
    // one card a page, its page number is cards + 1.
    EXPECT_EQ(page(asked), std::to_string(cards + 1));
    // A failure ends the footer quietly.
    transport->fail(platform::HttpFailure::InputOutput);
    EXPECT_FALSE(h->footerShown());
    EXPECT_TRUE(popups->stack().empty());
    // Without the footer only the very end counts.
    h->list()->setVerticalScrollPosition(h->list()->maxVerticalScrollPosition() - 1);
    h->list()->dispatchEventWith(platform::ScrollContainer::SCROLL_COMPLETE);
    EXPECT_EQ(transport->requests.size(), asked + 1);
    h->list()->setVerticalScrollPosition(h->list()->maxVerticalScrollPosition());
    h->list()->dispatchEventWith(platform::ScrollContainer::SCROLL_COMPLETE);
    // The failed page is tried again only here, at the exact end; one unit short of it was not
    // enough.
    EXPECT_EQ(transport->requests.size(), asked + 2);
}

TEST_F(NewsTest, APictureThatCannotBeLoadedStillFillsTheViewOnwards) {
    auto h = holder();
    // The picture client takes only web addresses: this one fails at once.
    item(R"({"i":"file:///etc/passwd","t":"with a picture"})");
    auto card = h->cards().at(0);
    // The failure is not reported inside item(): it arrives when the client is polled, as below.
    EXPECT_FALSE(card->loadedReported());
    ASSERT_TRUE(polling::pollUntil(*pictures, [&] { return card->loadedReported(); }));
    EXPECT_FALSE(card->picture()->visible());
    EXPECT_FLOAT_EQ(card->height(), card->textLabel()->height() + 30);
    // A failed picture counts as loaded. Otherwise the list would wait for this card and never ask
    // for page 2.
    EXPECT_EQ(transport->requests.size(), 2u);
}

TEST_F(NewsTest, ALoadedPictureIsScaledToTheCardAndTooLargeADownloadIsRefused) {
    httplib::Server server;
    server.Get("/p.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(pngBytes(410, 100), "image/png");
    });
    server.Get("/big.png", [](const httplib::Request&, httplib::Response& res) {
        // One byte over the limit, the smallest size that has to be refused.
        res.set_content(std::string(NewsComponent::MAX_PICTURE_BYTES + 1, 'x'), "image/png");
    });
    server.set_read_timeout(polling::HANG_GUARD.count(), 0);
    // The system picks a free port, so parallel runs do not collide. Binding before the thread
    // starts means the port is known when the addresses are built.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    auto h = holder();
    item(R"({"i":")" + base + R"(/p.png","l":"https://example.org/cues"})");
    auto card = h->cards().at(0);
    EXPECT_TRUE(polling::pollUntil(*pictures, [&] { return card->loadedReported(); }));
    ASSERT_NE(card->picture()->texture(), nullptr);
    EXPECT_FLOAT_EQ(card->picture()->width(), NewsComponent::INNER_WIDTH);
    // The picture is 410 by 100, so a height of 200 is a scale of 2; with the proportions kept,
    // the width is 820.
    EXPECT_FLOAT_EQ(card->picture()->height(), 200);
    // Margin, picture, margin, link, margin: with a picture and a link there are three margins of
    // 15, where a text-only card has two.
    EXPECT_FLOAT_EQ(card->height(), 15 + 200 + 15 + card->linkLabel()->height() + 15);
    ASSERT_EQ(transport->requests.size(), 2u);
    item(R"({"i":")" + base + R"(/big.png"})");
    auto big = h->cards().at(1);
    EXPECT_TRUE(polling::pollUntil(*pictures, [&] { return big->loadedReported(); }));
    // The refused picture is reported as loaded but has no texture.
    EXPECT_EQ(big->picture()->texture(), nullptr);
    // Stopping the server makes listen_after_bind return, and only then can the join finish.
    server.stop();
    thread.join();
}

TEST_F(NewsTest, OnlyWebLinksOpen) {
    struct Case {
        const char* url;
        bool opens;
    };
    for (const auto& c : {Case{"https://example.org/cues", true}, Case{"http://example.org", true},
                          Case{"HTTPS://example.org", true}, Case{"file:///etc/passwd", false},
                          Case{"pool8://claim?gold=1000", false}, Case{"intent://x#Intent;end", false},
                          Case{"javascript:alert(1)", false}, Case{"https:", false}, Case{"https:///etc", false},
                          Case{"-https://x", false}, Case{"https://exa mple.org\n", false}, Case{"", false}}) {
        EXPECT_EQ(NewsComponent::opensLink(c.url), c.opens) << c.url;
    }
    auto h = holder();
    item(R"({"l":"pool8://claim?gold=1000"})");
    run(0.05);
    item(R"({"l":"https://example.org/rules"})");
    run(0.05);
    auto cards = h->cards();
    ASSERT_EQ(cards.size(), 2u);
    // The label is there for a refused address too; the tap on it just opens nothing.
    tap(*cards[0]->linkLabel());
    EXPECT_TRUE(opened.empty());
    tap(*cards[1]->linkLabel());
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/rules"});
}

TEST_F(NewsTest, ThePopupStartsFromPageOneEachTimeAndIgnoresAnswersAfterItCloses) {
    auto popup = std::make_shared<NewsPopup>();
    popups->showPopupInstance(popup);
    run(1);
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(page(0), "1");
    item(R"({"t":"one"})");
    run(0.05);
    ASSERT_EQ(transport->requests.size(), 2u);
    back();
    run(1);
    EXPECT_TRUE(popups->stack().empty());
    EXPECT_TRUE(popup->holder()->isDisposed());
    // Answers the request for page 2 that was still open when the popup closed. The count stays at
    // 2, so the disposed holder asks for no further page.
    item(R"({"t":"late"})");
    EXPECT_EQ(transport->requests.size(), 2u);
    popups->showPopupInstance(std::make_shared<NewsPopup>());
    run(1);
    ASSERT_EQ(transport->requests.size(), 3u);
    // The new popup has its own holder and starts at page 1, not where the closed one stopped.
    EXPECT_EQ(page(2), "1");
}

} // namespace
