#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/CustomTextInput.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyTextureButton.h"

// The search field of the friends club and of the chat popup: a panel with
// a text input and the search button. A pause of 1 s in typing searches
// once more than 3 characters stand in the field; the button searches at
// once whatever the length; emptying the field calls the clear callback.
class Search : public platform::Container {
public:
    static constexpr int SEARCH_TOO_SHORT = 32;
    static constexpr int SEARCH_ONLY_ALPHA_NUMERIC = 33;
    static constexpr int SOMETHING_WENT_WRONG = -1;
    static constexpr float WIDTH = 431, HEIGHT = 62;
    static constexpr double DELAY = 1;

    Search(std::function<void()> onSearch, std::function<void()> onClear, const std::string& prompt,
           std::optional<std::string> restrict = std::nullopt, int maxChars = 20,
           platform::FrameClock& clock = platform::FrameClock::main());
    static std::shared_ptr<Search> create(std::function<void()> onSearch, std::function<void()> onClear,
                                          const std::string& prompt, std::optional<std::string> restrict = std::nullopt,
                                          int maxChars = 20) {
        return std::make_shared<Search>(std::move(onSearch), std::move(onClear), prompt, std::move(restrict), maxChars);
    }

    std::string text() const;
    void text(const std::string& value);
    void enableBtn(bool enabled);
    bool btnEnabled() const;

    float width() override { return width_; }
    float height() override { return HEIGHT; }
    void setWidth(float w) override;

    const std::shared_ptr<CustomTextInput>& input() const { return input_; }
    const MyTextureButtonPtr& button() const { return button_; }
    bool searchPending() const { return pending_ != 0; }
    void dispose() override;

private:
    void onChange();
    void delayedSearch();
    void pressed();
    void cancelPending();
    void layout();

    std::function<void()> onSearch_, onClear_;
    platform::FrameClock& clock_;
    std::shared_ptr<platform::Image> bg_;
    std::shared_ptr<CustomTextInput> input_;
    MyTextureButtonPtr button_;
    float width_ = WIDTH;
    platform::ClockHandle pending_ = 0;
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};
using SearchPtr = std::shared_ptr<Search>;
