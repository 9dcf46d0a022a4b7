/*
 * Connects a text editor and a prompt label to the system's keyboard input. One shared slot names
 * the focused input; taking focus hooks the input up to the runtime's SDL events, the stage's
 * touches and SDL text input, and losing it undoes all three. SDL events arrive in
 * handleSdlEvent(), where typed and pasted text passes through typeText() to be filtered, and
 * successful edits end in edited(), which redraws and raises "change". Focusing needs an input
 * owned by a shared_ptr, as create() makes it, because the callbacks hold weak pointers to it.
 */
#include "platform/controls/TextInput.h"

#include <SDL.h>

#include "platform/controls/Theme.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/runtime/Runtime.h"

namespace platform {

namespace {
// Holds the focus weakly, so being focused does not keep an input alive, and once it is gone the
// slot reads as no focus.
std::weak_ptr<TextInput>& focusSlot() {
    static std::weak_ptr<TextInput> f;
    return f;
}
} // namespace

// The editor comes from the theme current at this moment; a theme installed later does not replace
// it.
TextInput::TextInput() {
    editor_ = Theme::current().createTextEditor();
    promptLabel_ = Label::create();
    promptLabel_->setTouchable(false);
    addChild(editor_);
    addChild(promptLabel_);
    addEventListener(DisplayEvents::TOUCH, [this](Event& e) {
        if (auto* t = TouchEvent::from(e)) onTouch(*t);
    });
    // An input that leaves the stage (its popup closed, say) stops editing,
    // so keystrokes never reach a field nobody sees.
    addEventListener(DisplayEvents::REMOVED_FROM_STAGE, [this](Event&) { clearFocus(); });
}

TextInput::~TextInput() {
    // Never leave the system typing into a gone input.
    if (inputHandler_ && Runtime::current()) Runtime::current()->removeHandler(inputHandler_);
    if (auto s = stageWatched_.lock()) s->removeEventListener(stageListener_);
}

void TextInput::initialize() { editor_->initialize(); }

// Characters above 0xFFFF take a surrogate pair in UTF-16 and count as 2, so a letter followed by
// an emoji such as U+1F600 has length 3.
std::size_t TextInput::utf16Length(const std::u32string& s) {
    std::size_t n = 0;
    for (char32_t c : s) n += c > 0xFFFF ? 2 : 1;
    return n;
}

std::string TextInput::text() const { return TextLayout::encodeUtf8(editor_->text()); }

void TextInput::setText(const std::string& text) {
    editor_->setText(TextLayout::decodeUtf8(text));
    invalidate();
}

void TextInput::setPrompt(const std::string& prompt) {
    prompt_ = prompt;
    promptLabel_->setText(prompt);
    invalidate();
}

// Keeps the pattern for the getter and a parsed form for typeText(). Text already in the editor is
// not filtered again.
void TextInput::setRestrict(const std::optional<std::string>& pattern) {
    restrictPattern_ = pattern;
    restrict_ = TextRestrict::fromOptional(pattern);
}

void TextInput::setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }

void TextInput::setDisplayAsPassword(bool p) {
    editor_->setDisplayAsPassword(p);
    invalidate();
}

void TextInput::setTextStyle(const TextStyle& style) {
    editor_->setTextStyle(style);
    invalidate();
}

void TextInput::setPromptFormat(const TextFormat& f) {
    promptLabel_->setTextFormat(f);
    invalidate();
}

// The returned pointer does not own the input, so it must not be stored past the input's lifetime.
TextInput* TextInput::focused() { return focusSlot().lock().get(); }

bool TextInput::hasFocus() const { return focused() == this; }

void TextInput::setFocus() {
    if (hasFocus()) return;
    // The earlier input must let go before the slot changes: its clearFocus() does nothing once
    // hasFocus() is false, which would leave its handlers registered.
    if (TextInput* other = focused()) other->clearFocus();
    focusSlot() = std::static_pointer_cast<TextInput>(shared_from_this());
    editor_->setFocused(true);
    startSystemInput();
    invalidate();
    dispatchEventWith("focusIn");
}

// The slot is emptied first, so "focusOut" listeners already see no focus here and a nested call
// returns at once.
void TextInput::clearFocus() {
    if (!hasFocus()) return;
    focusSlot().reset();
    editor_->setFocused(false);
    stopSystemInput();
    invalidate();
    dispatchEventWith("focusOut");
}

void TextInput::startSystemInput() {
    if (Runtime* rt = Runtime::current()) {
        // The runtime keeps this callback, so it captures a weak pointer: a strong one would keep
        // the input alive for as long as it stays registered.
        std::weak_ptr<DisplayObject> weak = shared_from_this();
        inputHandler_ = rt->addInputHandler([weak](const SDL_Event& e) {
            if (auto self = weak.lock()) static_cast<TextInput&>(*self).handleSdlEvent(e);
        });
    }
    if (Stage* s = stage()) {
        // A touch that begins anywhere else ends the editing.
        auto stagePtr = s->shared_from_this();
        // Remembers which stage got the listener, so that stopSystemInput() can remove it without
        // relying on stage(), even when the input is leaving that stage.
        stageWatched_ = stagePtr;
        std::weak_ptr<DisplayObject> weak = shared_from_this();
        stageListener_ = stagePtr->addEventListener(DisplayEvents::TOUCH, [weak](Event& e) {
            auto self = weak.lock();
            auto* t = TouchEvent::from(e);
            if (!self || !t) return;
            for (const auto& touch : t->touches())
                if (touch->phase == TouchPhase::Began && !touch->isTouching(self.get()))
                    static_cast<TextInput&>(*self).clearFocus();
        });
    }
    // Without SDL video, focus still works and events can be passed to handleSdlEvent() directly.
    // The rectangle tells SDL where text is being entered, which input methods use to place their
    // windows.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const Rectangle r = getBounds(nullptr);
        SDL_Rect rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                      static_cast<int>(r.height)};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    }
}

// Ids and the stage pointer are cleared after removal, so the destructor does not remove the same
// registrations a second time.
void TextInput::stopSystemInput() {
    if (inputHandler_ && Runtime::current()) Runtime::current()->removeHandler(inputHandler_);
    inputHandler_ = 0;
    if (auto s = stageWatched_.lock()) s->removeEventListener(stageListener_);
    stageWatched_.reset();
    stageListener_ = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

void TextInput::edited() {
    invalidate();
    dispatchEventWith("change");
}

void TextInput::typeText(const std::string& utf8) {
    if (!editable_ || !isEnabled()) return;
    std::u32string add;
    std::size_t length = utf16Length(editor_->text());
    for (char32_t c : TextLayout::decodeUtf8(utf8)) {
        if (c == U'\n' || c == U'\r' || c < 0x20 || !restrict_.accepts(c)) continue;
        const std::size_t units = c > 0xFFFF ? 2 : 1;
        // The limit counts the text already present. With maxChars_ at 5 and 4 units in the
        // editor, an emoji would make 6, so the loop ends there; a letter after it is dropped too,
        // although it alone would fit.
        if (maxChars_ > 0 && length + units > static_cast<std::size_t>(maxChars_)) break;
        length += units;
        add.push_back(c);
    }
    if (editor_->insert(add)) edited();
}

void TextInput::pressBackspace() {
    if (editable_ && isEnabled() && editor_->backspace()) edited();
}

void TextInput::handleSdlEvent(const SDL_Event& e) {
    if (!hasFocus()) return;
    switch (e.type) {
    case SDL_TEXTINPUT:
        // Finished text replaces whatever the input method was still composing, so the composition
        // is emptied before the text goes in.
        editor_->setComposition({});
        typeText(e.text.text);
        break;
    case SDL_TEXTEDITING:
        editor_->setComposition(e.edit.text);
        invalidate();
        break;
    case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        if (k == SDLK_BACKSPACE) {
            pressBackspace();
        } else if (k == SDLK_DELETE) {
            if (editable_ && editor_->deleteForward()) edited();
        } else if (k == SDLK_LEFT) {
            editor_->setCaret(editor_->caret() - 1);
        } else if (k == SDLK_RIGHT) {
            editor_->setCaret(editor_->caret() + 1);
        } else if (k == SDLK_HOME) {
            editor_->setCaret(0);
        } else if (k == SDLK_END) {
            editor_->setCaret(static_cast<int>(editor_->text().size()));
        } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
            // An "enter" listener may release the last outside reference to this input; holding
            // one here keeps it valid for clearFocus().
            auto self = shared_from_this();
            dispatchEventWith("enter");
            clearFocus();
        } else if (ctrl && k == SDLK_v && SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
            char* clip = SDL_GetClipboardText();
            if (clip) {
                // Pasting follows the same rules as typing, so "a", a line break and "b" arrive as
                // "ab". SDL allocates the clipboard copy, and it has to be given back with
                // SDL_free().
                typeText(clip);
                SDL_free(clip);
            }
        }
        break;
    }
    default:
        break;
    }
}

void TextInput::onTouch(TouchEvent& e) {
    if (!isEnabled() || !editable_) return;
    auto t = e.getTouch(this, TouchPhase::Began);
    if (t) setFocus();
}

DisplayObject* TextInput::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    // The size comes from draw(), so pending layout is brought up to date before the point is
    // compared with it. Returning this rather than a child makes the whole box the touch target.
    validate();
    const bool inside = local.x >= 0 && local.y >= 0 && local.x <= actualWidth() && local.y <= actualHeight();
    return inside && hitTestMask(local) ? this : nullptr;
}

void TextInput::draw() {
    const float lineH = editor_->lineHeight();
    const float w = hasExplicitWidth() ? explicitWidth() : 200;
    editor_->setFieldWidth(w);
    // Text still being composed is not yet in text(), so it is checked separately to keep the
    // prompt from covering it.
    promptLabel_->setVisible(editor_->text().empty() && !hasFocus() && editor_->composition().empty());
    promptLabel_->validate();
    const float h = std::max(lineH, promptLabel_->height());
    setMeasuredSize(w, h);
    editor_->setPosition(0, (actualHeight() - lineH) / 2);
    promptLabel_->setPosition(0, (actualHeight() - promptLabel_->height()) / 2);
}

} // namespace platform
