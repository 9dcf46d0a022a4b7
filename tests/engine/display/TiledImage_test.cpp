// The tiled image's filter: its four numbers reach the program as one vec4,
// offsets change only the scroll, and the filter samples nearest texels.
#include <gtest/gtest.h>

#include "engine/display/TiledImage.h"

TEST(TiledImage, CarriesTileCountsAndOffsetsToItsProgram) {
    auto image = TiledImage::create(platform::Texture::fromColor(8, 8, 0xffffff), 1, 55);
    ASSERT_EQ(image->filter(), image->tiledFilter());
    EXPECT_EQ(image->tileX(), 1);
    EXPECT_EQ(image->tileY(), 55);
    EXPECT_EQ(image->offsetX(), 0);
    EXPECT_EQ(image->offsetY(), 0);
    const auto& u = image->tiledFilter()->uniforms().at(TiledImageEffect::CONSTANTS);
    EXPECT_EQ(u.values, (std::vector<float>{1, 55, 0, 0}));
    EXPECT_FALSE(image->tiledFilter()->inputSmoothing());

    image->updateOffset(-0.25, 0.5);
    EXPECT_EQ(image->offsetX(), -0.25);
    EXPECT_EQ(image->offsetY(), 0.5);
    EXPECT_EQ(image->tiledFilter()->uniforms().at(TiledImageEffect::CONSTANTS).values,
              (std::vector<float>{1, 55, -0.25f, 0.5f}));

    // The effect's values are settable and reach the program before the next draw.
    image->tiledEffect().tileX = 3;
    image->tiledFilter()->prepare();
    EXPECT_EQ(image->tiledFilter()->uniforms().at(TiledImageEffect::CONSTANTS).values[0], 3);
}

TEST(TiledImage, AnOffsetChangeDropsACachedOutputAndTheSameOffsetKeepsIt) {
    auto image = TiledImage::create(platform::Texture::fromColor(8, 8, 0xffffff), 1, 4);
    auto& f = *image->tiledFilter();
    f.cache();
    f.outputTexture(8, 8);
    f.markRendered();
    ASSERT_TRUE(f.hasValidOutput(8, 8));
    f.prepare();
    EXPECT_TRUE(f.hasValidOutput(8, 8));
    image->updateOffset(0, 0.1);
    EXPECT_FALSE(f.hasValidOutput(8, 8));
}
