/*
 * Gives the chat-pack tests a running application with real pictures and a small, fixed chat
 * catalogue. SetUp loads the pictures first and then fills the shared configuration with phrases
 * and emojis; tests build their packs from those ids with pack(), which registers nothing by
 * itself. Tests may add further chats while they run, since the helpers write straight into the
 * catalogue.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../UiFixture.h"
#include "data/model/ChatDataModel.h"
#include "data/model/ChatPackDataModel.h"
#include "data/model/emoji/EmojiKeyWords.h"
#include "global/Config.h"
#include "platform/runtime/AppFolders.h"

// The application of UiTest with the packaged pictures the chat-pack shop
// draws, so every size is the real artwork's, and a catalogue of chats:
// phrases 1-4 and 11, emojis 5-7 ("#e1#".."#e3#") and 8-10 ("#e4#".."#e6#").
class ChatShopTest : public UiTest {
protected:
    static constexpr double FRAME = 1.0 / 60;
    void SetUp() override {
        UiTest::SetUp();
        loadArt("assets-en");
        addPhrase(1, "Hello!");
        addPhrase(2, "Good luck");
        addPhrase(3, "Nice shot!");
        addPhrase(4, "Thanks");
        addPhrase(11, "Well played");
        for (int i = 0; i < 6; ++i) addEmoji(5 + i, "#e" + std::to_string(i + 1) + "#");
    }
    void TearDown() override {
        UiTest::TearDown();
        // The packaged folder is set for the whole process, so it is put back for tests that do
        // not use this art.
        platform::AppFolders::reset();
    }
    void loadArt(const std::string& languageFolder) {
        App& app = App::_I_();
        platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
        app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/shop", "assets/emojis",
                                                     languageFolder});
        bool loaded = false;
        app.assets->loadQueue([&](double r) { loaded = loaded || r >= 1; });
        // Nothing else moves the clock here, so the loop drives the loading by hand. It gives up
        // after 600 frames, ten seconds of clock time, instead of hanging when a folder never
        // finishes.
        for (int i = 0; i < 600 && !loaded; ++i) platform::FrameClock::main().advanceTime(FRAME);
        // A failure leaves only this helper; SetUp goes on, and gtest then skips the test body.
        ASSERT_TRUE(loaded);
    }
    static void addPhrase(std::uint32_t id, const std::string& text) {
        auto c = std::make_shared<ChatDataModel>();
        c->id = id;
        c->text = text;
        App::_I_().config->chats[id] = c;
    }
    static void addEmoji(std::uint32_t id, const std::string& keyword) {
        auto c = std::make_shared<ChatDataModel>();
        c->id = id;
        c->isEmoji = true;
        // The picture is looked up from the keyword, which also stays as the chat's text.
        c->emojiconfig = EmojiKeyWords::getTextureIdByKeyword(keyword);
        c->text = keyword;
        App::_I_().config->chats[id] = c;
    }
    static ChatPackDataModel pack(std::uint32_t id, std::vector<std::int32_t> chats, std::int32_t price = 100,
                                  const std::string& title = "Pack") {
        ChatPackDataModel p;
        p.id = id;
        p.title = title;
        p.chatIDs = std::move(chats);
        p.price = price;
        return p;
    }
};
