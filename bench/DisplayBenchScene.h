/*
 * Fills the given stage with a fixed 5 by 4 grid of groups. Nothing in it is random, so separate
 * runs draw the same scene. The groups are returned so that the caller can turn them every frame,
 * which moves each image on the stage without a call on the image itself.
 */
#pragma once
// The 2,000-object scene both display benchmarks draw: images from one atlas
// in 20 groups of 100, every fifth tinted and every seventh half transparent.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"

inline std::vector<std::shared_ptr<platform::Container>> fillDisplayBenchScene(platform::Container& stage) {
    using namespace platform;
    auto atlas = std::make_shared<TextureAtlas>(Texture::fromColor(256, 256, 0xffffff));
    for (int i = 0; i < 16; ++i)
        atlas->addRegion("t" + std::to_string(i),
                         Rectangle{static_cast<float>(i % 4) * 64, static_cast<float>(i / 4) * 64, 64, 64});
    std::vector<std::shared_ptr<Container>> groups;
    for (int g = 0; g < 20; ++g) {
        auto group = Container::create();
        // Integer division picks the row: group 7 is in column 2, row 1, at (600, 250).
        group->setPosition(static_cast<float>(g % 5) * 250 + 100, static_cast<float>(g / 5) * 170 + 80);
        for (int i = 0; i < 100; ++i) {
            // Adding g shifts the pictures from group to group: image 0 of group 18 is t2.
            auto img = Image::create(atlas->getTexture("t" + std::to_string((g + i) % 16)));
            img->setPosition(static_cast<float>(i % 10) * 20 - 100, static_cast<float>(i / 10) * 15 - 75);
            img->setScale(0.3f);
            img->setPivot(32, 32);
            img->setRotation(static_cast<float>(i) * 0.05f);
            if (i % 5 == 0) img->setTint(0xff8040);
            if (i % 7 == 0) img->setAlpha(0.5f);
            group->addChild(img);
        }
        stage.addChild(group);
        groups.push_back(group);
    }
    return groups;
}
