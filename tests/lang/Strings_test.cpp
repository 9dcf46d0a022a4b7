/*
 * Checks the English and Farsi string tables: each listed key has a text, the legal texts have
 * about the expected length, placeholders stand where expected and sample texts match exactly.
 * Most checks go through Strings::textKeys(), which pairs a key name with a pointer to a member,
 * so one loop can read the same field from either table. Expected texts are UTF-32 literals that
 * utf8() turns into the encoding of the tables before comparing. The last test covers
 * Strings::fill(), which puts a number in place of "$$".
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lang/Strings.h"

namespace {

// The expected texts are written as code points so that a wrong encoding of the tables, a
// lost mark or a swapped yeh shows up as a difference.
std::string utf8(std::u32string_view text) {
    // Encodes in one to three bytes, which reaches U+FFFF; expected texts must stay within that
    // range.
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes, the case of the Arabic letters: U+0631 gives 0xC0 | 0x18 = 0xD8 and 0x80
            // | 0x31 = 0xB1.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes, needed for the direction marks and the bullet: U+200E becomes E2 80 8E.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Counts the bytes that begin a character by skipping continuation bytes, whose top two bits are
// 10. The two bytes D8 B1 therefore count as one. The input has to be valid UTF-8.
std::size_t codePoints(const std::string& text) {
    std::size_t n = 0;
    for (const unsigned char c : text) {
        n += (c & 0xC0) != 0x80;
    }
    return n;
}

std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    // The search moves on by one byte, so overlapping matches count too: "$$$" holds "$$" twice,
    // and three newlines in a row hold two empty-line marks.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Looks a text up by its key name. The result refers into the table passed in, so that table must
// outlive it.
const std::string& text(const Strings& strings, std::string_view key) {
    for (const auto& [name, member] : Strings::textKeys()) {
        if (name == key) {
            return strings.*member;
        }
    }
    // An unknown key yields this marker instead of ending the run, so a misspelt key shows up as a
    // readable difference. It is static because a reference to it is returned.
    static const std::string missing = "<no such key>";
    return missing;
}

// Built on first use and kept until the program ends, so the references that the tests hold into
// it stay valid.
const Strings& english() {
    static const Strings s = Strings::english();
    return s;
}

const Strings& farsi() {
    static const Strings s = Strings::farsi();
    return s;
}

// Gives the names of the keys whose text contains the given piece. The set is sorted, so comparing
// it with an expected set does not depend on the order of the table. The hints and the legal texts
// are not searched.
std::set<std::string> keysHolding(const Strings& strings, std::string_view what) {
    std::set<std::string> keys;
    for (const auto& [name, member] : Strings::textKeys()) {
        if ((strings.*member).find(what) != std::string::npos) {
            keys.emplace(name);
        }
    }
    return keys;
}

} // namespace

TEST(Strings, EveryKeyHasATextInBothLanguages) {
    const auto& keys = Strings::textKeys();
    EXPECT_EQ(keys.size(), 194u); // with the hint list and the two legal texts, 196 keys
    std::set<std::string_view> names;
    for (const auto& [name, member] : keys) {
        // insert() reports false in second when the name is already there, which is how a key
        // listed twice is caught.
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        EXPECT_FALSE((english().*member).empty()) << name;
        EXPECT_FALSE((farsi().*member).empty()) << name;
    }
    for (const Strings* s : {&english(), &farsi()}) {
        ASSERT_EQ(s->loadingHints.size(), 5u);
        for (const auto& hint : s->loadingHints) {
            EXPECT_FALSE(hint.empty());
        }
    }
    EXPECT_EQ(text(english(), "register"), "REGISTER");
}

TEST(Strings, LegalTextsAreWholeDocumentsOfTheirSize) {
    struct Case {
        const char* name;
        const std::string& body;
        std::size_t about;
    };
    const Case cases[] = {
        {"privacy en", english().privacyPolicyText, 1340},
        {"privacy fa", farsi().privacyPolicyText, 1340},
        {"terms en", english().termsAndConditionsText, 3540},
        {"terms fa", farsi().termsAndConditionsText, 3340},
    };
    for (const auto& c : cases) {
        // Length is measured in characters, since Farsi letters take two bytes each and a byte
        // count would not compare with the English one.
        const auto n = codePoints(c.body);
        // The length may differ from the expected one by less than a tenth: for 1340 it must lie
        // between 1206 and 1474, both excluded. Multiplying before dividing keeps the integer
        // result exact here.
        EXPECT_GT(n, c.about * 9 / 10) << c.name;
        EXPECT_LT(n, c.about * 11 / 10) << c.name;
        EXPECT_GE(count(c.body, "\n\n"), 6u) << c.name << ": paragraphs apart by an empty line";
        EXPECT_TRUE(c.body.find("Pocketline") != std::string::npos ||
                    c.body.find(utf8(U"پاکت لاین")) != std::string::npos)
            << c.name << " names the operator";
    }
}

TEST(Strings, PlaceholdersStandWhereTheTablesPutThem) {
    const std::set<std::string> englishKeys{"energyAward",     "youErnedEnergyGift",
                                            "telegramJoinGift", "goldPurchaseSuccessful",
                                            "notRequiredLevel", "notRequiredCups"};
    // The three keys that are only in the English set have Farsi texts with no placeholder, so
    // filling those in Farsi changes nothing.
    const std::set<std::string> farsiKeys{"goldPurchaseSuccessful", "notRequiredLevel",
                                          "notRequiredCups"};
    EXPECT_EQ(keysHolding(english(), "$$"), englishKeys);
    EXPECT_EQ(keysHolding(farsi(), "$$"), farsiKeys);
    for (const auto& key : farsiKeys) {
        const auto& t = text(farsi(), key);
        EXPECT_EQ(count(t, "$$"), 1u) << key;
        // In Farsi the placeholder stands between a left-to-right mark and a right-to-left mark,
        // with a space on either side of it. The marks are invisible in most editors, so they are
        // written as escapes here.
        EXPECT_NE(t.find(utf8(U"\u200e $$ \u200f")), std::string::npos) << key;
    }
    for (const auto& key : englishKeys) {
        // One placeholder per text is a rule, because fill() replaces only the first and a second
        // would be shown to the player as "$$".
        EXPECT_EQ(count(text(english(), key), "$$"), 1u) << key;
    }
}

TEST(Strings, OnlyTwoFarsiTextsUseTheArabicYeh) {
    // U+064A and U+06CC look much alike but are different characters, so only a comparison by code
    // point tells them apart.
    EXPECT_EQ(keysHolding(farsi(), utf8(U"\u064a")),
              (std::set<std::string>{"reward", "telegramJoinGift"}));
    // Shows that the search does find a yeh in this table, so the short list above is not the
    // result of a search that fails.
    EXPECT_FALSE(keysHolding(farsi(), utf8(U"\u06cc")).empty());
}

TEST(Strings, SampleTextsMatchCodePointForCodePoint) {
    struct Case {
        const char* key;
        std::u32string_view english;
        std::u32string_view farsi;
    };
    // Spaces at either end, doubled spaces and punctuation placed before a Farsi text are part of
    // the stored strings. The comparison is exact, so tidying them here or in the table makes the
    // test fail.
    const Case cases[] = {
        {"warning", U"Warning!", U"اخطار"},
        {"noInternetMsg", U"Please check your internet connection\nor try again later\n\nRetry now?",
         U"لطفا اتصال اینترنت خود را بررسی کنید\nیا مجددا تلاش کنید\n\nتلاش مجدد؟"},
        {"searchingOpponent", U"Selecting opponent...", U"...انتخاب حریف"},
        {"congrats", U"Congratulations!", U"!تبریک"},
        {"reward", U"Reward:", U"\u062c\u0627\u064a\u0632\u0647"},
        {"days", U"d", U"\u0631"},
        {"usernameTooLongRegisterError", U"Username too long. Use 12 characters or less",
         U"نام کاربری بلند است. حداکثر کاراکتر12 عدد می باشد"},
        {"energyAward", U"Won $$ energy for fill in the form",
         U"با پرکردن اطلاعات درون فرم پنج انرژی برنده شوید"},
        {"telegramJoinGift", U"You've earned a +$$ energy gift",
         U"\u0634\u0645\u0627 \u062f\u0647 \u0627\u0646\u0631\u0698\u064a "
         U"\u0647\u062f\u064a\u0647 \u0628\u0647 \u062f\u0633\u062a "
         U"\u0622\u0648\u0631\u062f\u064a\u062f"},
        {"goldPurchaseSuccessful", U"You have successfully purchased $$ Gold",
         U"طلا\u200e $$ \u200fدریافت شما با موفقیت انجام شد"},
        {"notRequiredLevel", U"You need to be Level $$ to unlock 1 on 1 Plus matches",
         U"برسید\u200e $$ \u200fبرای ورود به بازی یک به یک پلاس میبایست به سطح"},
        {"notRequiredCups", U"You need to have at least $$ cups to play 1 on 1 Plus matches",
         U"کاپ برای بازی در بخش یک به یک پلاس نیاز دارید\u200e $$ \u200fشما حداقل به"},
        {"notEnoughEnergyBuySome", U"Click OK to buy some", U"برای خرید  باشه را کلیک کنید"},
        {"level", U"Level ", U"سطح "},
        {"shardsCapitals", U" SHARD!", U"قطعه"},
        {"unlimitedEnergyTrial", U"You have unlimited energy\nduring the 15 days trial",
         U"شما انرژی نامحدود هدیه دارید\nبه مدت 15 روز"},
        {"isOnline", U"online:", U"آنلاین"},
        {"challengeRequest", U"This user would like to play with you\nClick OK to confirm",
         U" این کاربر میخواهد با شما بازی کند\nجهت تایید روی باشه کلیک کنید"},
        {"tournamentStartsIn", U"Tournament\nstarts in", U"شروع خواهد شد در\nمسابقه"},
        {"isAboutToStart", U"is about to start\n", U"زمان مانده تا شروع\n"},
        {"matchesLeft", U" matches left", U" بازی های باقی مانده"},
        {"breakTime", U"\u2022 BREAK TIME ", U" زمان استراحت "},
        {"xpBonus", U" XP Bonus", U" تجربه"},
        {"waiting", U"Waiting...", U"...منتظر بمانید"},
        {"tournamentLegendsExpl",
         U"Places 1 to 256: the Legends band, named after the first league of the daily tournament",
         U"رتبه های 1 تا 256 جدول در رده افسانه ها هستند، هم نام لیگ اول مسابقات روزانه"},
        {"tournamentChampionsExpl",
         U"Places 257 to 512: the Champions band, named after the second league of the daily tournament",
         U"رتبه های 257 تا 512 جدول در رده قهرمانان هستند، هم نام لیگ دوم مسابقات روزانه"},
        {"tournamentProfessionalsExpl",
         U"Places 513 to 768: the Professionals band, named after the third league of the daily tournament",
         U"رتبه های 513 تا 768 جدول در رده حرفه ای ها هستند، هم نام لیگ سوم مسابقات روزانه"},
        {"pocketedCueBall", U" fouled: Pocketed the cue ball", U" خطا  توپ سفید وارد سوراخ شد "},
        {"iBatLeast3BallsHitRailing", U" illegal break: at least 3 balls must hit the railing",
         U" خطای قانونی : حداقل سه توپ باید به باند برخورد کند "},
        {"tutorialWelcome", U"Welcome! Before we start,\nlet's teach you some of the game basics",
         U"خوش آمدید! قبل از شروع ، برخی از اصول ابتدایی بازی را یاد بگیرید"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(english(), c.key), utf8(c.english)) << c.key;
        EXPECT_EQ(text(farsi(), c.key), utf8(c.farsi)) << c.key;
    }
    // The hints form a list outside textKeys(), so they are read by index instead of through
    // text().
    EXPECT_EQ(english().loadingHints[4], "Start the game and get your free energy bonus");
    EXPECT_EQ(farsi().loadingHints[0], utf8(U"با پر کردن اطلاعات خود اکانت خود را ایمن کنید"));
}

TEST(Strings, FillingReplacesTheFirstPlaceholderAndKeepsTheStoredText) {
    struct Case {
        std::string stored;
        long long number;
        std::string shown;
    };
    // Covers a text with a placeholder, texts without one, which come back unchanged, a negative
    // number, and two placeholders, of which only the first is replaced.
    const Case cases[] = {
        {english().energyAward, 5, "Won 5 energy for fill in the form"},
        {farsi().energyAward, 5, farsi().energyAward},
        {english().telegramJoinGift, 3, "You've earned a +3 energy gift"},
        {farsi().telegramJoinGift, 3, farsi().telegramJoinGift},
        {farsi().goldPurchaseSuccessful, 2500,
         utf8(U"طلا\u200e 2500 \u200fدریافت شما با موفقیت انجام شد")},
        {english().warning, 7, "Warning!"},
        {"$$ and $$", -1, "-1 and $$"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Strings::fill(c.stored, c.number), c.shown);
    }
    // The same stored text is filled twice. Had the first call written 12 into the table, no
    // placeholder would be left and the second result would still say 12.
    EXPECT_EQ(Strings::fill(english().notRequiredLevel, 12),
              "You need to be Level 12 to unlock 1 on 1 Plus matches");
    EXPECT_EQ(Strings::fill(english().notRequiredLevel, 3),
              "You need to be Level 3 to unlock 1 on 1 Plus matches");
}
