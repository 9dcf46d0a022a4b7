/*
 * Drives the chat bubble and the animated emoji by hand and checks their sizes, timing and choice
 * of picture. ChatTest puts a bubble on the screen layer and counts its resize notices and removal
 * calls; its step helper moves the clocks one frame and then advances the bubble by the same time.
 * The emoji tests pass seconds straight to advanceTime instead, so the expected frame can be
 * worked out from the durations.
 */
#include <cmath>

#include "HudFixture.h"
#include "data/model/ChatDataModel.h"
#include "data/model/emoji/EmojiConfig.h"
#include "data/model/emoji/EmojiKeyWords.h"
#include "ui/chat/ChatBubble.h"
#include "ui/chat/Emoji.h"

namespace {
constexpr double PI = 3.141592653589793;

ChatDataModel textChat(const std::string& text) {
    ChatDataModel c;
    c.id = 1;
    c.text = text;
    return c;
}
ChatDataModel emojiChat(std::shared_ptr<const EmojiConfig> config) {
    ChatDataModel c;
    c.id = 2;
    c.isEmoji = true;
    c.emojiconfig = std::move(config);
    return c;
}

class ChatTest : public HudTest {
protected:
    // The removal callback only counts, so a bubble that has asked to be removed stays on the
    // layer and its scale can still be read.
    ChatBubblePtr makeBubble(bool invert = false) {
        auto b = ChatBubble::create(invert, [this] { ++removed; });
        b->setDrawScale(1);
        b->addEventListener(ChatBubble::RESIZE, [this](platform::Event&) { ++resizes; });
        screenLayer->addChild(b);
        return b;
    }
    void step(ChatBubble& b, int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            b.advanceTime(FRAME);
        }
    }
    int removed = 0, resizes = 0;
};

TEST_F(ChatTest, TextBubbleSizeAndResizeNotices) {
    auto b = makeBubble();
    b->update(textChat("Nice shot!"));
    step(*b, 1);
    EXPECT_EQ(resizes, 1);  // the first frame always lays out
    const float tw = b->content()->width(), th = b->content()->height();
    EXPECT_GT(tw, 0);
    // The content sits 5 from the left and 10 from the top, so the extra 10 and 15 leave 5 on the
    // right and 5 below.
    EXPECT_FLOAT_EQ(b->designWidth(), tw + 10);
    EXPECT_FLOAT_EQ(b->designHeight(), th + 15);
    EXPECT_FLOAT_EQ(b->content()->x(), 5);
    EXPECT_FLOAT_EQ(b->content()->y(), 10);
    b->update(textChat("Nice shot!"));  // same width: no notice
    step(*b, 1);
    EXPECT_EQ(resizes, 1);
    b->update(textChat("Well played, my friend"));
    step(*b, 1);
    EXPECT_EQ(resizes, 2);
}

struct RotationCase {
    const char* name;
    double rotation;
    float width, contentX, contentY;
};
class BubbleRotations : public ChatTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(BubbleRotations, EmojiBesideTheHeader) {
    const auto& c = GetParam();
    auto b = makeBubble();
    b->update(emojiChat(EmojiKeyWords::getTextureIdByKeyword("#e2#")));
    b->setBGRotation(c.rotation);
    EXPECT_FLOAT_EQ(b->designWidth(), c.width);
    EXPECT_FLOAT_EQ(b->content()->x(), c.contentX);
    EXPECT_FLOAT_EQ(b->content()->y(), c.contentY);
}

// The larger padding turns with the background: an emoji 100 wide gives 100 + 10 = 110 upright,
// but 100 + 15 = 115 at a quarter turn. -PI / 2 and 1.5 * PI are the same direction, so they must
// give the same numbers.
INSTANTIATE_TEST_SUITE_P(Cases, BubbleRotations,
                         ::testing::Values(RotationCase{"Unrotated", 0, 110, 5, 10},
                                           RotationCase{"NegativeQuarter", -PI / 2, 115, 10, 5},
                                           RotationCase{"ThreeQuarters", 1.5 * PI, 115, 10, 5},
                                           RotationCase{"PositiveQuarter", PI / 2, 115, 4.5f, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatTest, PopsInHidesAfterFourSecondsAndRestartsOnANewMessage) {
    auto b = makeBubble();
    b->update(textChat("Hi"));
    EXPECT_FLOAT_EQ(b->scaleX(), 0.1f);
    step(*b, 20);  // 0.33 s: popped in
    EXPECT_NEAR(b->scaleX(), 1, 1e-4);
    step(*b, 100);  // 2 s after the first message
    b->update(textChat("Again"));
    EXPECT_FLOAT_EQ(b->scaleX(), 0.1f);
    // This is 355 frames after the first message, well past its own 240, so a hide still pending
    // shows that the second message restarted the four seconds.
    step(*b, 235);  // 3.9 s after the second
    EXPECT_TRUE(b->hidePending());
    EXPECT_EQ(removed, 0);
    step(*b, 8);  // 4 s: shrinking
    EXPECT_FALSE(b->hidePending());
    EXPECT_LT(b->scaleX(), 1);
    // A message while it shrinks pops it in again; the removal never runs.
    b->update(textChat("Wait"));
    step(*b, 30);
    EXPECT_EQ(removed, 0);
    EXPECT_NEAR(b->scaleX(), 1, 1e-4);
    // With the 30 frames above this makes 283 since the last message: 240 of waiting, then 43 in
    // which the shrink ends and the callback runs once.
    step(*b, 240 + 13);
    EXPECT_EQ(removed, 1);
    EXPECT_NEAR(b->scaleX(), 0, 1e-4);
}

TEST_F(ChatTest, EmojiFramesLastTheirDurationAndLongStepsSkip) {
    auto config = std::make_shared<EmojiConfig>(2, std::vector<EmojiFrame>{{0, 0.1}, {1, 0.1}, {2, 0.1}, {3, 0.1}});
    auto e = Emoji::create();
    screenLayer->addChild(e);
    e->updateData(config);
    ASSERT_EQ(e->textures().size(), 8u);
    EXPECT_EQ(e->texture(), e->textures()[0]);
    EXPECT_FLOAT_EQ(e->width(), 100);
    e->advanceTime(0.25);  // two whole frames; the rest is dropped
    EXPECT_EQ(e->currentFrame(), 2);
    EXPECT_EQ(e->texture(), e->textures()[2]);
    // Had the 0.05 left over from 0.25 been kept, this step would reach 0.1 and show frame 3.
    e->advanceTime(0.05);
    EXPECT_EQ(e->currentFrame(), 2);
    e->advanceTime(0.26);  // 0.31 counted: three frames, wrapping
    // Frame 2 plus three more is 5, which wraps over the four frames to 1.
    EXPECT_EQ(e->currentFrame(), 1);
    // Out of the stage's tree it pauses.
    e->removeFromParent();
    e->advanceTime(1);
    EXPECT_EQ(e->currentFrame(), 1);
}

TEST_F(ChatTest, EmojiWithoutPicturesOrWithABadFrameKeepsWhatItShows) {
    auto e = Emoji::create();
    screenLayer->addChild(e);
    e->updateData(std::make_shared<EmojiConfig>(99, std::vector<EmojiFrame>{{0, 0.1}, {1, 0.1}}));
    // Id 99 yields a single placeholder texture, so a full second, ten times a frame's length,
    // changes neither the texture nor the frame index.
    ASSERT_EQ(e->textures().size(), 1u);
    const auto placeholder = e->texture();
    e->advanceTime(1);
    EXPECT_EQ(e->texture(), placeholder);
    EXPECT_EQ(e->currentFrame(), 0);

    // Emoji 2 has eight pictures; a frame naming a ninth keeps the one shown
    // and is reported once.
    std::vector<std::string> errors;
    Log::setSink([&](const std::string& l) {
        if (l.find("not among") != std::string::npos) errors.push_back(l);
    });
    e->updateData(std::make_shared<EmojiConfig>(2, std::vector<EmojiFrame>{{0, 0.1}, {8, 0.1}, {1, 0.1}}));
    const auto first = e->texture();
    for (int i = 0; i < 3; ++i) e->advanceTime(0.1);  // to frame 1 (bad), 2, 0
    // The sink writes into the local errors vector, so it must be taken off before that vector
    // goes out of scope.
    Log::setSink(nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(e->currentFrame(), 0);
    EXPECT_EQ(e->texture(), first);
    e->advanceTime(0.1);
    EXPECT_EQ(e->texture(), first);  // frame 1 again: still the last good one
}
} // namespace
