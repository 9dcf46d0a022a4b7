#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include "platform/text/TextLayout.h"

namespace platform {

class Control;
class TextField;
class TextEditor;

// The hook through which the game styles every control: factories for the
// text renderers and text editors that controls create, the default text
// style, and per-kind stylers run once when a control first validates.
class Theme {
public:
    using TextRendererFactory = std::function<std::shared_ptr<TextField>()>;
    using TextEditorFactory = std::function<std::shared_ptr<TextEditor>()>;
    using Styler = std::function<void(Control&)>;

    // The theme every control uses (a plain default until the game installs one).
    static Theme& current();
    static void install(std::shared_ptr<Theme> theme);
    // Back to the plain default (tests).
    static void reset();

    Theme();
    virtual ~Theme() = default;

    // Makes the text renderer of a label, button or radio.
    std::shared_ptr<TextField> createTextRenderer() const;
    // Makes the editor of a text input.
    std::shared_ptr<TextEditor> createTextEditor() const;

    void setTextRendererFactory(TextRendererFactory f) { textRenderer_ = std::move(f); }
    void setTextEditorFactory(TextEditorFactory f) { textEditor_ = std::move(f); }

    // The style new text renderers start from (with the plain factories).
    const TextStyle& defaultTextStyle() const { return defaultStyle_; }
    void setDefaultTextStyle(const TextStyle& s) { defaultStyle_ = s; }

    // Runs for every control of `kind` ("Label", "Button", ...) when it
    // first validates, before the control's own style name styler.
    void setStyler(const std::string& kind, Styler styler) { stylers_[kind] = std::move(styler); }
    void apply(Control& control) const;

private:
    TextRendererFactory textRenderer_;
    TextEditorFactory textEditor_;
    TextStyle defaultStyle_;
    std::map<std::string, Styler> stylers_;
};

} // namespace platform
