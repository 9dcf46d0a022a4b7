#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/display/CustomTextInput.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"

// The discount-code entry of the gold shop: a tinted plate with the state's
// text at the leading side and, at the trailing side, the code field and the
// OK button. It holds the applied percentage that every card reads; it calls
// the two actions it was built with and nothing else of the screen.
class DiscountPanel : public platform::Container {
public:
    using Apply = std::function<void(const std::string& code)>;
    using Clear = std::function<void()>;

    static constexpr float WIDTH = 918;
    static constexpr float HEIGHT = 70;
    static constexpr float TEXT_WIDTH = 880;
    static constexpr int MAX_CHARS = 20;
    static constexpr const char* RESTRICT = "A-Za-z0-9";
    static constexpr std::uint32_t PLAIN_TINT = 0x56B6D4;
    static constexpr std::uint32_t APPLIED_TINT = 0x81C924;
    // The right-to-left mark before the word and the left-to-right mark after it.
    static constexpr const char* RLM = "\u200F";
    static constexpr const char* LRM = "\u200E";

    DiscountPanel(Apply apply, Clear clear);
    static std::shared_ptr<DiscountPanel> create(Apply apply, Clear clear) {
        return std::make_shared<DiscountPanel>(std::move(apply), std::move(clear));
    }

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }

    std::int32_t getDiscountPercentage() const { return percentage_; }
    // The applied state with `percentage`: the green plate, the applied
    // text, OK disabled.
    void updateDiscount(std::int32_t percentage);
    // Back to the plain state: percentage 0, the plain plate and text, OK enabled.
    void invalidDiscountCode();
    bool isApplied() const { return applied_; }

    // "15% discount"; in right to left the word sits between U+200F and U+200E.
    static std::string appliedText(std::int32_t percentage, const std::string& word, bool rightToLeft);
    // The percentage of a check's `amt`: a finite number from 0 to 100 with
    // its fraction cut off; anything else is no percentage at all.
    static std::optional<std::int32_t> percentageOf(const nlohmann::json& amt);

    const std::shared_ptr<platform::Image>& background() const { return bg_; }
    const std::shared_ptr<MyLabel>& textLine() const { return text_; }
    const std::shared_ptr<CustomTextInput>& input() const { return input_; }
    const std::shared_ptr<MyTextureButton>& okButton() const { return ok_; }
    std::string code() const { return input_->text(); }

    void dispose() override;

private:
    void onEdit();
    void enableOk(bool on);
    void layout();

    Apply apply_;
    Clear clear_;
    std::int32_t percentage_ = 0;
    bool applied_ = false;
    std::shared_ptr<platform::Image> bg_, field_;
    std::shared_ptr<MyLabel> text_;
    std::shared_ptr<CustomTextInput> input_;
    std::shared_ptr<MyTextureButton> ok_;
};
using DiscountPanelPtr = std::shared_ptr<DiscountPanel>;
