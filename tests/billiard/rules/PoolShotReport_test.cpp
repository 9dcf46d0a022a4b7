/*
 * Feeds one shot into a report, checks its serialised form, then clears it.
 */
#include <gtest/gtest.h>

#include "billiard/PoolShotReport.h"

TEST(PoolShotReport, CountsCushionsOnlyAfterFirstContactAndSerialises) {
    PoolShotReport r;
    r.onBallHitRailing(0);
    r.onCueBallHitBall(3);
    r.onCueBallHitBall(5);
    for (int i = 0; i < 3; ++i) r.onBallHitRailing(i);
    r.onBallPocketed(3, 2);
    r.onBallPocketed(0, 4);
    EXPECT_EQ(r.toSerializable(), nlohmann::json::parse(R"({"bpoc":[3,0],"ppoc":[2,4],"rail":3,"con1":3})"));
    // Held as a reference to show that clear() empties this very list, so anyone keeping it sees
    // the balls vanish.
    const auto& held = r.ballsPocketed();
    r.clear();
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(r.toSerializable(), nlohmann::json::parse(R"({"bpoc":[],"ppoc":[],"rail":0,"con1":-1})"));
}
