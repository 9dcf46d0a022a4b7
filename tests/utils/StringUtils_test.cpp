/*
 * Checks the countdown text, first with language managers passed in and then with the one the App
 * singleton holds. Day, hour, minute and second are split from a count of seconds, and negative
 * counts read as zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "App.h"
#include "lang/LanguageManager.h"
#include "utils/StringUtils.h"

TEST(StringUtils, CountdownTextInBothLanguages) {
    // In Farsi the day count and its unit are set apart by a right-to-left mark and followed
    // by a left-to-right mark; everything else is the same as in English.
    const std::string farsiDay = "\u200f\u0631\u200e ";
    struct Case {
        long long seconds;
        bool skipZeroHours;
        std::string english;
        std::string farsi;
    };
    // 90061 is 86400 + 3600 + 60 + 1, so "1d 1:01:01". With skipZeroHours an hour of zero is
    // dropped and the minutes take two digits, 75 giving "01:15"; 3600 keeps its hour.
    const Case cases[] = {
        {0, false, "0:00:00", "0:00:00"},
        {59, false, "0:00:59", "0:00:59"},
        {60, false, "0:01:00", "0:01:00"},
        {75, false, "0:01:15", "0:01:15"},
        {3725, false, "1:02:05", "1:02:05"},
        {86399, false, "23:59:59", "23:59:59"},
        {86400, false, "1d 0:00:00", "1" + farsiDay + "0:00:00"},
        {90061, false, "1d 1:01:01", "1" + farsiDay + "1:01:01"},
        {1047845, false, "12d 3:04:05", "12" + farsiDay + "3:04:05"},
        {0, true, "00:00", "00:00"},
        {75, true, "01:15", "01:15"},
        {3600, true, "1:00:00", "1:00:00"},
        {86475, true, "1d 01:15", "1" + farsiDay + "01:15"},
        {-5, false, "0:00:00", "0:00:00"},
    };
    // Separate managers let both languages be checked side by side without touching the
    // application's setting.
    LanguageManager english;
    english.language(LanguageManager::ENGLISH);
    LanguageManager farsi;
    farsi.language(LanguageManager::FARSI);
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::secondsToString(c.seconds, c.skipZeroHours, english), c.english)
            << c.seconds;
        EXPECT_EQ(StringUtils::secondsToString(c.seconds, c.skipZeroHours, farsi), c.farsi)
            << c.seconds;
    }
}

TEST(StringUtils, CountdownTextFollowsTheApplicationLanguage) {
    App::_I_().languages->language(LanguageManager::FARSI);
    // With no manager given, the text follows the App's language at the time of the call.
    EXPECT_EQ(StringUtils::secondsToString(90061), "1\u200f\u0631\u200e 1:01:01");
    App::_I_().languages->language(LanguageManager::ENGLISH);
    EXPECT_EQ(StringUtils::secondsToString(86475, true), "1d 01:15");
    // Drops the singleton, so the language chosen here doesn't carry over into other tests.
    App::destroyInstance();
}
