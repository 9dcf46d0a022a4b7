#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/IClickSound.h"
#include "ui/component/MyLabel.h"

// A currency counter: mirrored background, value, title and icon; a new
// value bumps the icon. Built in two steps (`make`) so that the build's
// hooks run on the complete object, the subclass's versions in force.
class BaseCurrencyUI : public platform::Container, public IClickSound {
public:
    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto counter = std::make_shared<T>(std::forward<Args>(args)...);
        counter->build();
        return counter;
    }
    void setValue(const std::string& text);
    void clickSoundReference(std::function<void()> sound) override { sound_ = std::move(sound); }
    void enableClickSound(bool on) override;
    void updateOrientation();
    void dispose() override;

    const MyLabelPtr& txt() const { return txt_; }
    const MyLabelPtr& title() const { return title_; }
    const std::shared_ptr<platform::Image>& icon() const { return icon_; }
    const std::shared_ptr<platform::Image>& background() const { return bg_; }

protected:
    BaseCurrencyUI(std::string title, std::string value, std::string iconTexture);
    virtual void initExtraComponents() {}
    virtual void setPositions();
    // After the build: the subclass's value format and listeners.
    virtual void built() {}

    MyLabelPtr txt_;

private:
    void build();
    std::string titleText_, valueText_, iconName_;
    std::shared_ptr<platform::Image> bg_;
    MyLabelPtr title_;
    std::shared_ptr<platform::Image> icon_;
    std::function<void()> sound_;
    platform::ListenerHandle soundListener_ = 0;
    platform::ClockHandle bump_ = 0;
};
