#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/display/DisplayObject.h"
#include "platform/display/Vertex.h"
#include "platform/text/TextLayout.h"

namespace platform {

class TextureBase;

// A block of text on the display list. The text is laid out lazily (on the
// first question about its size or its first drawing) and drawn from the
// shared glyph atlas, rasterised at the pixel size the text has on screen
// so it stays sharp under scaling. Its box starts at (0, 0): as wide as set
// with `setWidth` (the wrap and alignment width), else as wide as the text.
class TextField : public DisplayObject {
public:
    explicit TextField(std::string text = {}, TextStyle style = {});
    static std::shared_ptr<TextField> create(std::string text = {}, TextStyle style = {}) {
        return std::make_shared<TextField>(std::move(text), std::move(style));
    }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style);
    const TextFormat& format() const { return style_.format; }
    void setFormat(const TextFormat& format);
    TextAlign align() const { return style_.align; }
    void setAlign(TextAlign align);
    // Wraps at the box width when it is set.
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    void setBaselineFontSize(float size);

    // The box: a set width or height, else the text's own.
    float width() override;
    float height() override;
    void setWidth(float w) override;
    void setHeight(float h) override;
    // Back to the text's own size.
    void clearWidth();
    void clearHeight();
    bool hasExplicitWidth() const { return boxW_ > 0; }

    // The size of the laid-out text itself.
    float textWidth() { return layout().width(); }
    float textHeight() { return layout().height(); }
    const TextLayout& layout();
    // Number of layouts made so far (tests check that a same-text write is free).
    int layoutCount() const { return layouts_; }

    DisplayObject* hitTest(Point local) override;
    void render(Painter& painter) override;

protected:
    bool contentBounds(const Matrix& toTarget, Rectangle& out) override;

private:
    void invalidate();
    std::string text_;
    TextStyle style_;
    bool wordWrap_ = false;
    float boxW_ = 0, boxH_ = 0;
    TextLayout layout_;
    bool layoutValid_ = false;
    int layouts_ = 0;

    // Quads of the last drawing, per atlas page, and what they were built for.
    struct Batch {
        int page;
        std::uint64_t version;
        std::vector<LocalVertex> vertices;
    };
    std::vector<Batch> batches_;
    int builtPixelSize_ = -1;
    std::uint64_t builtGeneration_ = 0;
    bool quadsValid_ = false;
};

} // namespace platform
