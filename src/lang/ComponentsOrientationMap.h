#pragma once

#include <string_view>

// The layout direction every view multiplies into its horizontal positions and uses for its
// text alignments. Exactly two exist: leftToRight and rightToLeft.
//
// A view places an element at its offset times `orientation` plus the container's width times
// one of the two offset factors, so the same code mirrors itself in right-to-left layout.
// Invariants: RTLneededOffsetValue + LTRneededOffsetValue == 1 and
// orientation == LTRneededOffsetValue - RTLneededOffsetValue.
class ComponentsOrientationMap {
public:
    static const ComponentsOrientationMap leftToRight;
    static const ComponentsOrientationMap rightToLeft;

    const int RTLneededOffsetValue; // 1 only right to left
    const int LTRneededOffsetValue; // 1 only left to right
    const int orientation;          // +1 left to right, -1 right to left
    const std::string_view alignment;       // the leading side: "left" or "right"
    const std::string_view alignmentInvert; // the trailing side: the other word

private:
    constexpr ComponentsOrientationMap(int rtlNeededOffsetValue, int ltrNeededOffsetValue,
                                       int orientationSign, std::string_view leadingSide,
                                       std::string_view trailingSide)
        : RTLneededOffsetValue(rtlNeededOffsetValue), LTRneededOffsetValue(ltrNeededOffsetValue),
          orientation(orientationSign), alignment(leadingSide), alignmentInvert(trailingSide) {}
};

inline constexpr ComponentsOrientationMap ComponentsOrientationMap::leftToRight{0, 1, 1, "left", "right"};
inline constexpr ComponentsOrientationMap ComponentsOrientationMap::rightToLeft{1, 0, -1, "right", "left"};
