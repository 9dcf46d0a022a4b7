#include <gtest/gtest.h>

#include "encryption/Base64.h"
#include "encryption/Crypt.h"
#include "encryption/Sha256.h"

TEST(Base64, StandardAlphabetAndPadding) {
    const std::pair<std::string, std::string> rows[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\x80", "//6A"}};
    for (const auto& [plain, coded] : rows) {
        EXPECT_EQ(Base64::encode(plain), coded);
        EXPECT_EQ(Base64::decode(coded), plain);
    }
    // Outside the alphabet is skipped, padding ends the text, a lone last character is dropped.
    const std::pair<std::string, std::string> loose[] = {
        {"Zm9v\nYg", "foob"}, {"Zg==Zm8=", "f"}, {"Zm9vY", "foo"}, {"Zm 8", "fo"}, {"!!", ""}};
    for (const auto& [coded, plain] : loose) EXPECT_EQ(Base64::decode(coded), plain) << coded;
}

TEST(Crypt, AValueWorkedOutByHand) {
    // "abc" with the request key: 'a'+'e' (the key's last character) = 0xC6,
    // 'b'+'q' = 0xD3, 'c'+'3' = 0x96; Base64 of C6 D3 96 is "xtOW".
    EXPECT_EQ(Crypt::KEY, "q3mw8rtk5hjv2pxe");
    EXPECT_EQ(Crypt::encrypt("abc", Crypt::KEY), "xtOW");
    // The default key "%pos&": 'A'+'&' = 0x67, 'B'+'%' = 0x67 -> "Z2c=".
    EXPECT_EQ(Crypt::encrypt("AB"), "Z2c=");
}

TEST(Crypt, RoundTripAndLength) {
    for (const char* text : {"", "a", "abcd", "Passw0rd", "zzzzzzzzzzzzzzzzzzzz", "0123456789ABCDEFGHIJ"}) {
        const std::string password = text;
        const std::string scrambled = Crypt::encrypt(password, Crypt::KEY);
        EXPECT_EQ(scrambled.size(), 4 * ((password.size() + 2) / 3)) << password;
        EXPECT_EQ(Crypt::decrypt(scrambled, Crypt::KEY), password);
        EXPECT_EQ(Crypt::decrypt(Crypt::encrypt(password)), password);
    }
    // The key's position rule wraps: position 16 uses the last key character again, as position 0 does.
    const std::string s17(17, 'a');
    const std::string bytes = Base64::decode(Crypt::encrypt(s17, Crypt::KEY));
    EXPECT_EQ(bytes[0], bytes[16]);
    EXPECT_NE(bytes[0], bytes[1]);
}

TEST(Sha256, KnownVectors) {
    EXPECT_EQ(Sha256::hex(Sha256::hash("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256::hex(Sha256::hash("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::hex(Sha256::hash("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256::hex(Sha256::hmac("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // A key longer than a block is hashed first (RFC 4231, case 6).
    EXPECT_EQ(Sha256::hex(Sha256::hmac(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}
