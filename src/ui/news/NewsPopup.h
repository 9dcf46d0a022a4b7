#pragma once
#include <memory>

#include "platform/display/Image.h"
#include "ui/component/MyTextureButton.h"
#include "ui/news/NewsHolder.h"
#include "ui/popups/BasePopup.h"

// The news dialog: the paged news list on a plate, and a close button.
// Every opening starts again from the first page.
class NewsPopup : public BasePopup {
public:
    static constexpr float WIDTH = 900;
    static constexpr float HEIGHT = 640;

    NewsPopup();
    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void updateOrientation() override;
    void addedToStage() override;
    void finish(Callback finishedCallback) override;

    const std::shared_ptr<NewsHolder>& holder() const { return holder_; }
    const MyTextureButtonPtr& closeButton() const { return close_; }

protected:
    void playEnterAnimation(Callback finishCallback) override { dropIn(std::move(finishCallback)); }
    void playExitAnimation(Callback callback) override { liftOut(std::move(callback)); }

private:
    std::shared_ptr<platform::Image> bg_;
    std::shared_ptr<NewsHolder> holder_;
    MyTextureButtonPtr close_;
};
