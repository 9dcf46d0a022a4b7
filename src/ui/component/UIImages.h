#pragma once
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Texture.h"

// Pictures of the interface, taken from the asset manager (the placeholder
// texture, and a logged error, for a missing name).
class UIImages {
public:
    static platform::TexturePtr texture(const std::string& name);
    static std::shared_ptr<platform::Image> image(const std::string& name);
    // Stretched through a grid whose centre is the 2 x 2 square at the
    // texture's middle.
    static std::shared_ptr<platform::Image> plate(const std::string& name, float width, float height);
    // The same, but only texture rows 5 to 7 stretch vertically.
    static std::shared_ptr<platform::Image> rowPlate(const std::string& name, float width, float height);
};

#include "lang/ComponentsOrientationMap.h"

// The layout direction of the current language (left to right without an application).
const ComponentsOrientationMap& uiDirection();
