/*
 * Draws 2000 keys from PurchaseKey::make and checks that each is exactly 32 lowercase hex digits
 * and differs from all earlier ones.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "data/remote/PurchaseKey.h"

TEST(PurchaseKey, IsThirtyTwoHexDigitsAndNeverRepeats) {
    const std::regex hex("[0-9a-f]{32}");
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string key = PurchaseKey::make();
        ASSERT_TRUE(std::regex_match(key, hex)) << key;
        ASSERT_TRUE(seen.insert(key).second) << "repeated " << key;
    }
}
