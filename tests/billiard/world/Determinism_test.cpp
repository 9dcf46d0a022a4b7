/*
 * Plays forty seeded shots on two separately built tables and folds each table's state into a
 * digest that must match after every shot.
 */
#include <gtest/gtest.h>

#include "TableScene.h"

TEST(TableDeterminism, TheSameShotsTwiceGiveTheSameWorldBitForBit) {
    tablescene::Scene a, b;
    tablescene::ShotSequence sa(a, 77), sb(b, 77);
    for (int shot = 0; shot < 40; ++shot) {
        uint64_t fa = tablescene::digest(a.world), fb = tablescene::digest(b.world);
        // Each callback feeds the running digest back in, so a passing difference still shows when
        // both tables end the shot alike.
        sa.play([&] { fa = tablescene::digest(a.world, fa); });
        sb.play([&] { fb = tablescene::digest(b.world, fb); });
        ASSERT_EQ(fa, fb) << "shot " << shot;
    }
    // and a different seed plays differently
    tablescene::Scene c;
    tablescene::ShotSequence sc(c, 78);
    for (int shot = 0; shot < 3; ++shot) sc.play([] {});
    EXPECT_NE(tablescene::digest(c.world), tablescene::digest(a.world));
}
