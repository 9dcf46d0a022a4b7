/*
 * Checks that a LanguageManager keeps whatever id it is given but derives its direction, code and
 * string table from one question: is the id Farsi or not. The direction maps and string tables are
 * shared objects, so the tests compare addresses as well as contents. The last test covers the
 * maps themselves, including the arithmetic that mirrors a layout.
 */
#include <gtest/gtest.h>

#include "lang/LanguageManager.h"

TEST(LanguageManager, StartsWithNoLanguageAndReadsAsEnglish) {
    const LanguageManager languages;
    EXPECT_EQ(languages.language(), LanguageManager::NONE);
    EXPECT_FALSE(languages.isRtlOrientation());
    EXPECT_EQ(languages.toString(), "en");
    EXPECT_EQ(&languages.componentsDirection(), &ComponentsOrientationMap::leftToRight);
    EXPECT_EQ(languages.STRINGS().warning, "Warning!");
}

TEST(LanguageManager, EveryIdButFarsiBehavesAsEnglishAndIsStoredAsWritten) {
    struct Case {
        int id;
        bool rtl;
    };
    // Farsi comes first and last, so the run covers both leaving it and coming back to it. Id 3
    // belongs to no language: it is stored as 3 and still reads as English.
    const Case cases[] = {{2, true}, {1, false}, {-1, false}, {0, false}, {3, false}, {2, true}};
    LanguageManager languages;
    // Never given a language, so it supplies the English table whose address the loop compares
    // with.
    const LanguageManager other;
    LanguageManager farsi;
    farsi.language(LanguageManager::FARSI);
    for (const auto& c : cases) {
        languages.language(c.id);
        EXPECT_EQ(languages.language(), c.id);
        EXPECT_EQ(languages.isRtlOrientation(), c.rtl) << c.id;
        EXPECT_EQ(languages.toString(), c.rtl ? "frs" : "en") << c.id;
        EXPECT_EQ(&languages.componentsDirection(), c.rtl ? &ComponentsOrientationMap::rightToLeft
                                                          : &ComponentsOrientationMap::leftToRight)
            << c.id;
        // The two tables are built once and shared: a switch hands out the same record.
        EXPECT_EQ(&languages.STRINGS(), c.rtl ? &farsi.STRINGS() : &other.STRINGS()) << c.id;
    }
    EXPECT_NE(&farsi.STRINGS(), &other.STRINGS());
    EXPECT_EQ(farsi.STRINGS().days, "\u0631");
}

TEST(LanguageManager, CodesAndIds) {
    EXPECT_STREQ(LanguageManager::EN, "en");
    EXPECT_STREQ(LanguageManager::FRS, "frs");
    EXPECT_EQ(LanguageManager::ENGLISH, 1);
    EXPECT_EQ(LanguageManager::FARSI, 2);
}

TEST(ComponentsOrientationMap, BothDirections) {
    struct Case {
        const ComponentsOrientationMap& map;
        int rtl, ltr, orientation;
        const char* alignment;
        const char* alignmentInvert;
        int centredButtonX; // 100 wide, 10 from the leading edge of a 1000 wide container
    };
    const Case cases[] = {
        {ComponentsOrientationMap::leftToRight, 0, 1, 1, "left", "right", 60},
        {ComponentsOrientationMap::rightToLeft, 1, 0, -1, "right", "left", 940},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.map.RTLneededOffsetValue, c.rtl);
        EXPECT_EQ(c.map.LTRneededOffsetValue, c.ltr);
        EXPECT_EQ(c.map.orientation, c.orientation);
        EXPECT_EQ(c.map.alignment, c.alignment);
        EXPECT_EQ(c.map.alignmentInvert, c.alignmentInvert);
        // The button's centre lies 10 + 100 / 2 = 60 from the leading edge. Left to right gives 60
        // * 1 + 1000 * 0 = 60; right to left gives 60 * -1 + 1000 * 1 = 940, which is 60 from the
        // right edge.
        EXPECT_EQ((10 + 100 / 2) * c.map.orientation + 1000 * c.map.RTLneededOffsetValue,
                  c.centredButtonX);
    }
}
