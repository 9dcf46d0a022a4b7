#pragma once

namespace platform {

// How a drawn pixel combines with what is already there (colours are
// premultiplied by alpha). `Auto` takes the mode of the parent.
enum class BlendMode { Auto, Normal, Add, Screen, Multiply };

} // namespace platform
