#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/anim/Transitions.h"

using platform::Transitions;

struct EasingCase {
    const char* name;
    double t;
    double expected;
};

// "easeOut at 0.2" in messages.
void PrintTo(const EasingCase& c, std::ostream* os) { *os << c.name << " at " << c.t; }

// Instance names such as "easeOut_at_0_2".
std::string caseName(const testing::TestParamInfo<EasingCase>& info) {
    std::ostringstream at;
    at << info.param.t;
    std::string name = std::string(info.param.name) + "_at_" + at.str();
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

class EasingAt : public testing::TestWithParam<EasingCase> {};

TEST_P(EasingAt, FixedPoint) {
    const auto& c = GetParam();
    ASSERT_TRUE(Transitions::has(c.name)) << c.name;
    EXPECT_NEAR(Transitions::get(c.name)(c.t), c.expected, 1e-9) << c.name << " at " << c.t;
}

// Values worked out from the curves' definitions.
INSTANTIATE_TEST_SUITE_P(Curves, EasingAt, testing::Values(
    EasingCase{"linear", 0.3, 0.3},
    EasingCase{"easeIn", 0.5, 0.125},
    EasingCase{"easeOut", 0.5, 0.875},
    EasingCase{"easeOut", 0.2, 1 - 0.8 * 0.8 * 0.8},
    EasingCase{"easeInOut", 0.25, 0.0625},
    EasingCase{"easeInOut", 0.75, 0.9375},
    EasingCase{"easeOutBack", 0.5, 1.0876975},
    EasingCase{"easeInBack", 0.5, -0.0876975},
    EasingCase{"easeInOutBack", 0.25, 0.5 * -0.0876975},
    EasingCase{"easeInOutBack", 0.5, 0.5},
    EasingCase{"easeOutElastic", 0.5, std::pow(2.0, -5.0) * std::sin((0.5 - 0.075) * 2 * M_PI / 0.3) + 1},
    EasingCase{"easeOutElastic", 1.0, 1.0},
    EasingCase{"easeInOutElastic", 0.5, 0.5},
    EasingCase{"easeOutBounce", 0.5, 7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75},
    EasingCase{"easeInQuad", 0.5, 0.25},
    EasingCase{"easeOutQuad", 0.5, 0.75},
    EasingCase{"easeInOutSine", 0.5, 0.5},
    EasingCase{"easeInSine", 0.5, 1 - std::cos(M_PI / 4)},
    EasingCase{"easeInExpo", 0.0, 0.0},
    EasingCase{"easeInCirc", 1.0, 1.0}),
    caseName);

TEST(Transitions, EveryCurveStartsAtZeroAndEndsAtOneAndUnknownIsLinear) {
    for (const auto& name : Transitions::names()) {
        EXPECT_NEAR(Transitions::get(name)(0.0), 0.0, 1e-9) << name;
        EXPECT_NEAR(Transitions::get(name)(1.0), 1.0, 1e-9) << name;
    }
    EXPECT_DOUBLE_EQ(Transitions::get("noSuchCurve")(0.42), 0.42);
}
