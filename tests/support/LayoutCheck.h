#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {
class DisplayObject;
class Stage;
} // namespace platform

// Walks what a stage draws and reports the collisions a player would see:
// - two drawn siblings that overlap (both `LayoutRole::Apart`, no overlap
//   declared between them on their container);
// - something standing on a `LayoutRole::Backdrop` sibling that runs out of
//   it (a text off its button's skin, a picture hanging out of its card);
// - a text whose written lines run past the width its field was given;
// - something drawn that lies (partly) outside the screen, unless it or an
//   ancestor `mayLeaveScreen`.
// Hidden and fully transparent objects and masks are skipped; masks clip
// what they mask. A `LayoutRole::Picture` counts as one drawn thing.
// Amounts of at most `TOLERANCE` pixels are not reported (anti-aliased edges).
namespace layoutcheck {

constexpr float TOLERANCE = 1.5f;

struct Finding {
    std::string kind;     // "overlap", "out of backdrop", "text out of box", "off screen"
    std::string message;  // names the objects, their boxes and the amount
};

// The name of the picture an object draws ("ball_holder"), or "".
using PictureNamer = std::function<std::string(const platform::DisplayObject&)>;

std::vector<Finding> check(platform::Stage& stage, const PictureNamer& pictures = {});

// A readable name for an object: its name, else its class (and the picture
// it draws) with its place under its parent ("PoolHUD/header/Image'slot'#3").
std::string describe(const platform::DisplayObject& object, int depth = 3, const PictureNamer& pictures = {});

} // namespace layoutcheck
