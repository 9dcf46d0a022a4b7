#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/Label.h"
#include "ui/IClickSound.h"

// The label of nearly every view: a named text format through `style`, and
// an optional click sound when a finger that touched it is lifted.
class MyLabel : public platform::Label, public IClickSound {
public:
    MyLabel();
    ~MyLabel() override;
    static std::shared_ptr<MyLabel> create(const std::string& text = {}) {
        auto l = std::make_shared<MyLabel>();
        l->setText(text);
        return l;
    }
    // The format, and a baseline font size of its size over the theme's ratio.
    void style(const platform::TextFormat& format);
    // "left", "right" or "center".
    void textHorizontalAlign(const std::string& align);
    void clickSoundReference(std::function<void()> sound) override { sound_ = std::move(sound); }
    void enableClickSound(bool enable) override;
    void dispose() override;
    // With the click sound on, the whole label box takes touches.
    platform::DisplayObject* hitTest(platform::Point local) override;

private:
    std::function<void()> sound_;
    platform::ListenerHandle soundListener_ = 0;
};
using MyLabelPtr = std::shared_ptr<MyLabel>;
