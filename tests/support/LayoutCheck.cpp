/*
 * Walks the display tree depth first and reduces it to leaves: rectangles in stage coordinates,
 * already clipped by masks. Leaves are checked against the screen as they are found, then handed
 * up to their container, which compares its children's leaf lists pair by pair before passing them
 * on in one list. Alpha, clip and the permission to leave the screen travel down through the
 * arguments of `walk()`, while the findings gather in the `Walker`. Texts are measured by the
 * pixels of their glyphs, other leaves by their bounds.
 */
#include "support/LayoutCheck.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "platform/display/Container.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextField.h"

using platform::Container;
using platform::DisplayObject;
using platform::LayoutRole;
using platform::Rectangle;

namespace layoutcheck {

namespace {

// Falls back to the raw type name when demangling fails. The demangled buffer comes from malloc,
// hence the `free`, which also accepts null. Namespaces are cut off at the last `::`, so
// `platform::Quad` becomes `Quad`.
std::string className(const DisplayObject& o) {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(o).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : typeid(o).name();
    std::free(d);
    if (auto at = out.rfind("::"); at != std::string::npos) out = out.substr(at + 2);
    return out;
}

std::string box(const Rectangle& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.width, r.height);
    return buf;
}

struct Leaf {
    const DisplayObject* object;
    Rectangle rect;  // on the stage, clipped by the masks above it
    bool mayLeave;   // it or an ancestor may reach past the screen's edges
    bool over;       // it or an ancestor below the siblings compared is drawn over what lies under it
};

// Both directions must exceed the tolerance: a shared strip of 40x1 is no overlap, one of 40x2 is.
bool overlaps(const Rectangle& a, const Rectangle& b) {
    const Rectangle i = a.intersection(b);
    return i.width > TOLERANCE && i.height > TOLERANCE;
}

// How far `inner` reaches out of `outer`, side by side; empty when inside.
std::string outBy(const Rectangle& inner, const Rectangle& outer) {
    // For example, an inner box from x -4 to 46 in an outer one from 0 to 40 gives "left 4, right
    // 6". An amount of 1.5 or less adds nothing, so an empty string means inside within the
    // tolerance.
    std::string out;
    char buf[48];
    auto side = [&](const char* name, float amount) {
        if (amount <= TOLERANCE) return;
        std::snprintf(buf, sizeof buf, "%s%s %.0f", out.empty() ? "" : ", ", name, amount);
        out += buf;
    };
    side("left", outer.left() - inner.left());
    side("right", inner.right() - outer.right());
    side("top", outer.top() - inner.top());
    side("bottom", inner.bottom() - outer.bottom());
    return out;
}

class Walker {
public:
    Walker(platform::Stage& stage, const PictureNamer& pictures)
        : stage_(stage), pictures_(pictures), screen_{0, 0, stage.stageWidth(), stage.stageHeight()} {}

    // The findings are moved out at the end, so a walker serves for one run.
    std::vector<Finding> run() {
        // Only masks clip; the screen's edges are checked, not cut.
        walk(stage_, 1, {-1e6f, -1e6f, 2e6f, 2e6f}, false, false);
        return std::move(findings_);
    }

private:
    // Collects the drawn leaves of `o` (and checks its children's layout).
    std::vector<Leaf> walk(DisplayObject& o, float alpha, Rectangle clip, bool mayLeave, bool inPicture) {
        std::vector<Leaf> leaves;
        // Alpha multiplies down the tree: a child at 0.05 in a parent at 0.1 comes to 0.005 and is
        // skipped with everything under it.
        alpha *= o.alpha();
        // Light added over the picture (a glow, a shine) never collides.
        if (!o.visible() || alpha < 0.01f || o.isMask() || o.blendMode() == platform::BlendMode::Add) return leaves;
        mayLeave = mayLeave || o.mayLeaveScreen();
        // The clip is kept in stage coordinates and can only shrink on the way down, so nested
        // masks combine.
        if (o.mask()) clip = clip.intersection(o.getBounds(&stage_));
        if (clip.isEmpty()) return leaves;
        if (auto* c = dynamic_cast<Container*>(&o)) {
            std::vector<std::pair<DisplayObject*, std::vector<Leaf>>> kids;
            // Loops over a copy of the child list, so a change to the list during the walk cannot
            // invalidate the iteration.
            for (const auto& child : std::vector<platform::DisplayObjectPtr>(c->children())) {
                auto l = walk(*child, alpha, clip, mayLeave, inPicture || o.layoutRole() == LayoutRole::Picture);
                // Children without leaves are dropped here; `united()` relies on this, as it reads
                // the first leaf unasked.
                if (!l.empty()) kids.emplace_back(child.get(), std::move(l));
            }
            // Inside a picture the parts may overlap freely, but their leaves are still checked
            // against the screen and still count when the picture is compared with its own
            // siblings.
            if (!inPicture && o.layoutRole() != LayoutRole::Picture) checkSiblings(*c, kids);
            for (auto& [child, l] : kids) leaves.insert(leaves.end(), l.begin(), l.end());
            // Set after this container's children have been compared, so the mark takes effect
            // from the next level up.
            if (o.layoutRole() == LayoutRole::Over)
                for (auto& l : leaves) l.over = true;
            return leaves;
        }
        Rectangle r;
        if (auto* q = dynamic_cast<platform::Quad*>(&o)) {
            bool seen = false;
            // A quad can have its own alpha at each corner; one visible corner is enough for it to
            // count as drawn.
            for (int i = 0; i < 4; ++i) seen = seen || q->vertexAlpha(i) > 0.01f;
            if (!seen) return leaves;
        }
        if (auto* t = dynamic_cast<platform::TextField*>(&o)) {
            if (!ink(*t, r)) return leaves;
        } else {
            r = o.getBounds(&stage_);
        }
        r = r.intersection(clip);
        if (r.isEmpty()) return leaves;
        // The rectangle is already clipped, so a part that a mask hides beyond the screen's edge
        // is not reported.
        if (!mayLeave) {
            const std::string by = outBy(r, screen_);
            if (!by.empty())
                report("off screen", describe(o) + " " + box(r) + " lies outside the screen " + box(screen_) + " (" + by + ")");
        }
        leaves.push_back({&o, r, mayLeave, o.layoutRole() == LayoutRole::Over});
        return leaves;
    }

    // The inked pixels of a text on the stage (its glyphs as drawn, not the
    // line's ascent and descent); also reports a text wider than the width
    // its field was given.
    bool ink(platform::TextField& t, Rectangle& out) {
        // Glyphs are measured at the pixel size they have on the stage, then converted back to the
        // field's own units. Size 20 under a scale of 1.5 gives a determinant of 2.25, so `px` is
        // 30 and one pixel is 0.667 units. A glyph at x 10 then starts at pixel 15, and a left
        // bearing of 1 moves its ink to 16 pixels, or 10.67 units.
        const auto& layout = t.layout();
        const platform::Matrix m = t.getTransformationMatrix(&stage_);
        const float onScreen = std::sqrt(std::fabs(m.determinant()));
        const float size = t.format().size;
        const int px = std::clamp(static_cast<int>(std::lround(size * onScreen)), 1, 256);
        const float unitsPerPixel = size / static_cast<float>(px);
        auto& atlas = platform::GlyphAtlas::instance();
        bool any = false;
        Rectangle local;
        for (const auto& g : layout.glyphs()) {
            const auto& e = atlas.glyph(g.face, g.glyph, px);
            // Glyphs without a bitmap, such as a space, leave no ink and must not widen the box.
            if (e.page < 0 || e.width <= 0 || e.height <= 0) continue;
            const Rectangle r{(std::round(g.x / unitsPerPixel) + e.left) * unitsPerPixel,
                              (std::round(g.y / unitsPerPixel) - e.top) * unitsPerPixel, e.width * unitsPerPixel,
                              e.height * unitsPerPixel};
            local = any ? local.united(r) : r;
            any = true;
        }
        // A text without ink is not a leaf, and its field's width is not checked either.
        if (!any) return false;
        out = m.transformRect(local);
        if (t.hasExplicitWidth()) {
            // The ink is in unscaled units, so the width is divided by the scale: 300 at scale 1.5
            // is compared as 200. The lower bound prevents a division by zero.
            const float boxW = t.width() / std::max(std::fabs(t.scaleX()), 1e-6f);
            // The box borrows its top and height from the ink, so just the left and right sides
            // can be reported.
            const std::string by = outBy(local, {0, local.y, boxW, local.height});
            if (!by.empty())
                report("text out of box", describe(t) + " \"" + excerpt(t.text()) + "\" inks " +
                                              std::to_string(static_cast<int>(std::lround(local.width))) + " in a field of " +
                                              std::to_string(static_cast<int>(std::lround(boxW))) + " (" + by + ")");
        }
        return true;
    }

    static std::string excerpt(const std::string& s) {
        // The limit counts bytes and may split a UTF-8 character. Trailing continuation bytes are
        // removed first and then the lead byte, so the excerpt does not end in half a character.
        std::string out = s.substr(0, 40);
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
        if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80)) out.pop_back();
        for (char& c : out)
            if (c == '\n') c = ' ';
        return out + (s.size() > 40 ? "..." : "");
    }

    // Needs at least one leaf.
    static Rectangle united(const std::vector<Leaf>& leaves) {
        Rectangle r = leaves.front().rect;
        for (const auto& l : leaves) r = r.united(l.rect);
        return r;
    }

    // Looks at each pair once, the earlier drawn child first. The order of the tests matters: a
    // declared overlap is accepted before the backdrop rule, so it also lets content run out of
    // its backdrop. A backdrop may come before or after its content in the child list.
    void checkSiblings(Container& c, const std::vector<std::pair<DisplayObject*, std::vector<Leaf>>>& kids) {
        for (std::size_t i = 0; i < kids.size(); ++i) {
            for (std::size_t j = i + 1; j < kids.size(); ++j) {
                DisplayObject& a = *kids[i].first;
                DisplayObject& b = *kids[j].first;
                const LayoutRole ra = a.layoutRole(), rb = b.layoutRole();
                if (ra == LayoutRole::Over || rb == LayoutRole::Over) continue;
                if (ra == LayoutRole::Backdrop && rb == LayoutRole::Backdrop) continue;
                if (c.overlapDeclared(&a, &b)) continue;
                if (ra == LayoutRole::Backdrop || rb == LayoutRole::Backdrop) {
                    const bool aBack = ra == LayoutRole::Backdrop;
                    const auto& frame = kids[aBack ? i : j];
                    const auto& content = kids[aBack ? j : i];
                    standsInside(*frame.first, united(frame.second), *content.first, content.second);
                    continue;
                }
                apart(a, kids[i].second, b, kids[j].second);
            }
        }
    }


    // `a` is drawn before `b`. What `b` holds that is drawn over whatever
    // lies under it by design (a marker, a dimming wall) may cover `a`; what
    // `a` holds is covered by `b` all the same, so it still counts.
    void apart(DisplayObject& a, const std::vector<Leaf>& la, DisplayObject& b, const std::vector<Leaf>& lb) {
        // A quick way out: if the boxes around both leaf lists do not overlap, no pair of leaves
        // can.
        if (!overlaps(united(la), united(lb))) return;
        for (const auto& x : la)
            for (const auto& y : lb)
                if (!y.over && overlaps(x.rect, y.rect)) {
                    const Rectangle i = x.rect.intersection(y.rect);
                    std::string m = describe(a) + " overlaps " + describe(b) + " by " + std::to_string(static_cast<int>(std::lround(i.width))) + "x" +
                                    std::to_string(static_cast<int>(std::lround(i.height)));
                    m += ": " + leafName(x, a) + " " + box(x.rect) + " on " + leafName(y, b) + " " + box(y.rect);
                    report("overlap", m);
                    // The first colliding pair stands for the whole sibling pair, which keeps it
                    // to one finding.
                    return;
                }
    }

    void standsInside(DisplayObject& frame, const Rectangle& frameBox, DisplayObject& content, const std::vector<Leaf>& leaves) {
        // A backdrop as large as the screen (a wall) is the screen itself
        // for what may reach past the screen's edges.
        const bool screenWide = outBy(screen_, frameBox).empty();
        for (const auto& l : leaves) {
            // A leaf that does not touch the frame, such as a caption below a button, is not
            // standing on it and is left alone.
            if (!overlaps(l.rect, frameBox) || (screenWide && l.mayLeave)) continue;
            const std::string by = outBy(l.rect, frameBox);
            if (by.empty()) continue;
            report("out of backdrop", describe(content) + " runs out of " + describe(frame) + " " + box(frameBox) + ": " + leafName(l, content) + " " +
                                          box(l.rect) + " (" + by + ")");
            return;
        }
    }

    std::string leafName(const Leaf& l, const DisplayObject& top) {
        if (l.object == &top) return "itself";
        return describe(*l.object, 2);
    }

    void report(const std::string& kind, const std::string& message) {
        findings_.push_back({kind, message});
    }

    std::string describe(const DisplayObject& o, int depth = 3) const { return layoutcheck::describe(o, depth, pictures_); }

    platform::Stage& stage_;
    // Held by reference: the walker must not outlive the namer, which holds as `check()` uses it
    // as a temporary.
    const PictureNamer& pictures_;
    Rectangle screen_;
    std::vector<Finding> findings_;
};

} // namespace

// Climbs from the object to its ancestors and puts each part in front, so the outermost name comes
// first. It stops after `depth` parts or at an object without a parent.
std::string describe(const DisplayObject& object, int depth, const PictureNamer& pictures) {
    std::string out;
    const DisplayObject* o = &object;
    for (int d = 0; o && d < depth; ++d, o = o->parent()) {
        std::string part = o->name().empty() ? className(*o) : o->name();
        // The namer is tested first because calling an empty `std::function` throws.
        if (o->name().empty() && pictures)
            if (const std::string picture = pictures(*o); !picture.empty()) part += "'" + picture + "'";
        if (auto* p = o->parent(); p && o->name().empty()) {
            // Unnamed objects get their place among the parent's children.
            part += "#" + std::to_string(p->getChildIndex(o));
        }
        out = out.empty() ? part : part + "/" + out;
    }
    return out;
}

std::vector<Finding> check(platform::Stage& stage, const PictureNamer& pictures) {
    return Walker(stage, pictures).run();
}

} // namespace layoutcheck
