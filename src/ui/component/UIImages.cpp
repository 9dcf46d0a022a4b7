/*
 * Fetches textures by name from the application's asset manager and turns them into images or
 * stretchable plates. Without an application or its assets the texture is null, and the plates
 * then take their grid from the image's own size. The layout direction has a similar fallback, so
 * components can be built without an application.
 */
#include "ui/component/UIImages.h"

#include <cmath>

#include "App.h"

platform::TexturePtr UIImages::texture(const std::string& name) {
    if (App::hasInstance() && App::_I_().assets) return App::_I_().assets->getNonNullableTexture(name);
    return nullptr;
}

std::shared_ptr<platform::Image> UIImages::image(const std::string& name) {
    return platform::Image::create(texture(name));
}

std::shared_ptr<platform::Image> UIImages::plate(const std::string& name, float width, float height) {
    auto img = image(name);
    const float tw = img->texture() ? img->texture()->width() : img->width();
    const float th = img->texture() ? img->texture()->height() : img->height();
    // For a 40 x 30 texture the grid starts at 19, 14.
    img->setScale9Grid(platform::Rectangle{std::floor(tw / 2) - 1, std::floor(th / 2) - 1, 2, 2});
    img->setWidth(width);
    img->setHeight(height);
    // A plate is the frame of what stands on it.
    img->setLayoutRole(platform::LayoutRole::Backdrop);
    return img;
}

std::shared_ptr<platform::Image> UIImages::rowPlate(const std::string& name, float width, float height) {
    auto img = image(name);
    const float tw = img->texture() ? img->texture()->width() : img->width();
    // The start row is fixed at 5, so everything below row 7 keeps its height however tall the
    // plate becomes.
    img->setScale9Grid(platform::Rectangle{std::floor(tw / 2) - 1, 5, 2, 2});
    img->setWidth(width);
    img->setHeight(height);
    img->setLayoutRole(platform::LayoutRole::Backdrop);
    return img;
}

#include "lang/LanguageManager.h"

const ComponentsOrientationMap& uiDirection() {
    if (App::hasInstance() && App::_I_().languages) return App::_I_().languages->componentsDirection();
    return ComponentsOrientationMap::leftToRight;
}
