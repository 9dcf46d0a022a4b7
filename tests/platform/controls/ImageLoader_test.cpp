#include <httplib.h>

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/controls/ImageLoader.h"
#include "support/Polling.h"

using namespace platform;

namespace {

std::string pngBytes(int w, int h) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4, 200);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

class PictureServer {
public:
    PictureServer() {
        server_.Get("/ok.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(pngBytes(40, 20), "image/png");
        });
        // The seed pictures of the decoder's fuzz target, among them three hostile ones.
        server_.Get(R"(/seed/([a-z0-9.-]+))", [](const httplib::Request& req, httplib::Response& res) {
            std::ifstream in(std::filesystem::path(TEST_SOURCE_DIR) / "fuzz/corpus/web_picture" / req.matches[1].str(),
                             std::ios::binary);
            res.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "application/octet-stream");
        });
        server_.Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "image/png");
        });
        server_.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(pngBytes(ImageLoader::MAX_SIDE + 1, 2), "image/png");
        });
        server_.Get("/gone.png", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(pngBytes(4, 4), "image/png");
        });
        // The client moves only when the test polls it; the server waits as long as the test may.
        server_.set_read_timeout(polling::HANG_GUARD.count(), 0);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~PictureServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

std::shared_ptr<HttpClient> loopbackClient() {
    HttpOptions o;
    o.allowLoopbackHttp = true;
    return std::make_shared<HttpClient>(o);
}

using polling::pollUntil;

} // namespace

TEST(ImageLoader, ShowsAPictureAndFitsItToItsBox) {
    PictureServer server;
    auto client = loopbackClient();
    auto loader = ImageLoader::create(client);
    loader->setSize(100, 100);
    bool complete = false;
    loader->addEventListener("complete", [&](Event&) { complete = true; });
    loader->setSource(server.url("/ok.png"));
    EXPECT_TRUE(loader->isLoading());
    EXPECT_EQ(loader->texture(), nullptr);
    ASSERT_TRUE(pollUntil(*client, [&] { return complete; }));
    ASSERT_NE(loader->texture(), nullptr);
    EXPECT_FLOAT_EQ(loader->texture()->width(), 40);
    loader->validate();
    // 40 x 20 scaled into 100 x 100: 100 x 50, centred.
    const Rectangle b = loader->getChildAt(0)->getBounds(loader.get());
    EXPECT_FLOAT_EQ(b.width, 100);
    EXPECT_FLOAT_EQ(b.height, 50);
    EXPECT_FLOAT_EQ(b.y, 25);
    // Only a width: scaled to it, the height follows.
    auto wide = ImageLoader::create(client);
    wide->setWidth(820);
    complete = false;
    wide->addEventListener("complete", [&](Event&) { complete = true; });
    wide->setSource(server.url("/ok.png"));
    ASSERT_TRUE(pollUntil(*client, [&] { return complete; }));
    EXPECT_FLOAT_EQ(wide->width(), 820);
    EXPECT_FLOAT_EQ(wide->height(), 410);
    // A JPEG shows the same way.
    auto photo = ImageLoader::create(client);
    complete = false;
    photo->addEventListener("complete", [&](Event&) { complete = true; });
    photo->setSource(server.url("/seed/small-rgb.jpg"));
    ASSERT_TRUE(pollUntil(*client, [&] { return complete; }));
    ASSERT_NE(photo->texture(), nullptr);
    EXPECT_FLOAT_EQ(photo->texture()->width(), 4);
    EXPECT_FLOAT_EQ(photo->texture()->height(), 3);
}

TEST(ImageLoader, FailuresShowNoPicture) {
    PictureServer server;
    auto client = loopbackClient();
    // A picture too large to decode is refused like an unreadable one.
    for (const char* path : {"/garbage.png", "/gone.png", "/missing.png", "/huge.png",
                             "/seed/radiance-rle-empty-run.hdr", "/seed/ppm-16-bit.ppm",
                             "/seed/jpeg-huffman-sizes-overflow.jpg"}) {
        auto loader = ImageLoader::create(client);
        bool failed = false;
        loader->addEventListener("error", [&](Event&) { failed = true; });
        loader->setSource(server.url(path));
        ASSERT_TRUE(pollUntil(*client, [&] { return failed; })) << path;
        EXPECT_EQ(loader->texture(), nullptr) << path;
        EXPECT_EQ(loader->numChildren(), 0u) << path;
    }
}

TEST(ImageLoader, ADroppedLoaderOrAChangedSourceIgnoresTheOldAnswer) {
    PictureServer server;
    auto client = loopbackClient();
    auto kept = ImageLoader::create(client);
    int completes = 0;
    kept->addEventListener("complete", [&](Event&) { ++completes; });
    kept->setSource(server.url("/ok.png"));
    kept->setSource(server.url("/garbage.png"));  // the first answer must not show
    {
        auto dropped = ImageLoader::create(client);
        dropped->setSource(server.url("/ok.png"));
    }
    bool failed = false;
    kept->addEventListener("error", [&](Event&) { failed = true; });
    ASSERT_TRUE(pollUntil(*client, [&] { return failed && client->pendingCount() == 0; }));
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kept->texture(), nullptr);
}
