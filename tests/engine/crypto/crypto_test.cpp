/*
 * Checks Base64, PBKDF2-HMAC-SHA1, AES-256-CBC and UTF-16 conversion against published vectors and
 * hand-made bad input. Hex and Of turn literals into owned byte buffers, which are then compared
 * with the returned optionals. Good input is run forward and, where an inverse exists, back again.
 * Bad input must come back as an empty optional. The AES tests share one key, IV and four-block
 * plaintext through a fixture, built anew for each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/aes_cbc.hpp"
#include "engine/crypto/base64.hpp"
#include "engine/crypto/pbkdf2.hpp"
#include "engine/crypto/utf16.hpp"

namespace {

// Reads two digits at a time and drops a lone last digit, so "410" gives the single byte 0x41. The
// odd-length UTF-16 case below depends on that. Empty text gives an empty buffer.
engine::Bytes Hex(std::string_view _hex) {
    engine::Bytes out;
    for (std::size_t i = 0; i + 1 < _hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(_hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Copies the viewed bytes into a buffer of its own, so the result can be compared directly with
// what Decode returns.
engine::Bytes Of(std::string_view _text) {
    auto v = engine::AsBytes(_text);
    return {v.begin(), v.end()};
}

// RFC 4648 section 10.
TEST(Base64, Rfc4648VectorsBothWays) {
    // Lengths 0 to 6 pass through each remainder of a three-byte group twice: no padding, two '='
    // and one '='.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(engine::Base64::Encode(engine::AsBytes(plain)), encoded);
        auto decoded = engine::Base64::Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(*decoded, Of(plain)) << encoded;
    }
}

TEST(Base64, AllByteValuesRoundTrip) {
    engine::Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    const std::string text = engine::Base64::Encode(all);
    // These two characters stand for the values 62 and 63. Finding them proves that the round trip
    // reaches the end of the alphabet.
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(engine::Base64::Decode(text), all);
}

TEST(Base64, RejectsMalformedText) {
    // Covers missing, excess and misplaced padding, a foreign character, a space, a line end and
    // the URL-safe alphabet. "Zg==Zg==" has a valid length but carries on after its padding.
    for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zm9v!A==", "Zm=v", "Zg==Zg==", "Zm9 v", "Zm9v\n", "-_==", "Zm8=="})
        EXPECT_FALSE(engine::Base64::Decode(bad)) << bad;
}

// RFC 6070 (the 2^24-iteration case is left out for time).
TEST(Pbkdf2, Rfc6070HmacSha1Vectors) {
    struct Case {
        std::string password, salt;
        int iterations;
        const char* expected;
    };
    // The last case gives explicit lengths, 9 and 5, because a plain literal would stop at the
    // embedded zero byte and test "pass" and "sa" instead.
    const Case cases[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, "3dd9f6e373395ee4ea7f7ca2e34d7c5ec6114032301f108abc"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        const engine::Bytes expected = Hex(c.expected);
        // The expected value sets the key length. SHA-1 yields 20 bytes a block, so the 25-byte
        // case needs a second block and the 16-byte case cuts the first one short.
        auto key = engine::Pbkdf2::HmacSha1(c.password, engine::AsBytes(c.salt), c.iterations, expected.size());
        ASSERT_TRUE(key);
        EXPECT_EQ(*key, expected) << c.expected;
    }
}

TEST(Pbkdf2, RejectsNonsenseParameters) {
    EXPECT_FALSE(engine::Pbkdf2::HmacSha1("p", engine::AsBytes("salt"), 0, 16));
    EXPECT_FALSE(engine::Pbkdf2::HmacSha1("p", engine::AsBytes("salt"), 1000, 0));
    // An empty password and an empty salt are valid; zero iterations and a zero key length are
    // not.
    EXPECT_TRUE(engine::Pbkdf2::HmacSha1("", {}, 1, 16));
}

// NIST SP 800-38A F.2.5 (CBC-AES256.Encrypt); PKCS#7 appends one whole padding block to the four data blocks.
struct NistAes : ::testing::Test {
    engine::Bytes key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    engine::Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
    engine::Bytes plain = Hex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    engine::Bytes cipher = Hex(
        "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
};

TEST_F(NistAes, EncryptMatchesVectorAndDecryptRestores) {
    auto out = engine::Aes256Cbc::Encrypt(plain, key, iv);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), plain.size() + 16);
    // The vector holds no padding, so the comparison covers the first 64 of the 80 bytes. The last
    // block is checked by decrypting.
    EXPECT_EQ(engine::Bytes(out->begin(), out->begin() + 64), cipher);
    EXPECT_EQ(engine::Aes256Cbc::Decrypt(*out, key, iv), plain);
}

TEST_F(NistAes, PaddingCoversEveryTailLength) {
    // Runs from empty input to one byte past two blocks, which stays inside the 64 bytes of the
    // plaintext.
    for (std::size_t n = 0; n <= 33; ++n) {
        engine::Bytes p(plain.begin(), plain.begin() + static_cast<long>(n));
        auto c = engine::Aes256Cbc::Encrypt(p, key, iv);
        ASSERT_TRUE(c);
        // Padding adds at least one byte: lengths 0 and 15 give 16, length 16 gives 32 and length
        // 33 gives 48.
        EXPECT_EQ(c->size(), (n / 16 + 1) * 16);
        EXPECT_EQ(engine::Aes256Cbc::Decrypt(*c, key, iv), p) << n;
    }
}

TEST_F(NistAes, DecryptRefusesWrongKeyBadPaddingAndBadSizes) {
    auto c = *engine::Aes256Cbc::Encrypt(plain, key, iv);
    engine::Bytes wrongKey = key;
    // A one-bit change in the key garbles the last block, so its padding no longer fits. Key, IV
    // and data are constants, which makes the outcome the same in each run.
    wrongKey[0] ^= 0x01;
    EXPECT_FALSE(engine::Aes256Cbc::Decrypt(c, wrongKey, iv));

    engine::Bytes tamperedTail = c;
    tamperedTail.back() ^= 0x5A;
    EXPECT_FALSE(engine::Aes256Cbc::Decrypt(tamperedTail, key, iv));

    // In turn: 79 bytes are no whole number of blocks, empty input lacks even the padding block,
    // the key has 16 bytes instead of 32, and the IV has 8 instead of 16.
    EXPECT_FALSE(engine::Aes256Cbc::Decrypt(engine::Bytes(c.begin(), c.end() - 1), key, iv));
    EXPECT_FALSE(engine::Aes256Cbc::Decrypt({}, key, iv));
    EXPECT_FALSE(engine::Aes256Cbc::Decrypt(c, engine::Bytes(key.begin(), key.begin() + 16), iv));
    EXPECT_FALSE(engine::Aes256Cbc::Encrypt(plain, key, engine::Bytes(8)));
}

TEST(Utf16, EncodesBmpAndSupplementaryCharactersLittleEndian) {
    // "A", EURO SIGN, MUSICAL SYMBOL G CLEF (a surrogate pair).
    const std::string text = "A\xE2\x82\xAC\xF0\x9D\x84\x9E";
    auto units = engine::Utf16::FromUtf8(text);
    ASSERT_TRUE(units);
    // The clef is U+1D11E. Less 0x10000 that leaves 0xD11E, whose upper ten bits give D834 and
    // lower ten DD1E, stored low byte first as 34 d8 1e dd.
    EXPECT_EQ(*units, Hex("4100ac2034d81edd"));
    EXPECT_EQ(engine::Utf16::ToUtf8(*units), text);
    EXPECT_EQ(engine::Utf16::FromUtf8(""), engine::Bytes{});
}

TEST(Utf16, RejectsInvalidUtf8) {
    // In order: two overlong forms, an encoded surrogate, a value above U+10FFFF, a sequence cut
    // short, a lone continuation byte, a byte UTF-8 does not use, and a five-byte form.
    for (const char* bad : {"\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80", "a\xFF", "\xF8\x88\x80\x80\x80"})
        EXPECT_FALSE(engine::Utf16::FromUtf8(bad)) << ::testing::PrintToString(std::string(bad));
}

TEST(Utf16, RejectsOddLengthAndUnpairedSurrogates) {
    // After the odd length come a high surrogate at the end, a low one first, a high one followed
    // by "A", and two high ones in a row.
    for (const char* bad : {"410", "00d8", "00dc4100", "00d84100", "3dd83dd8"}) EXPECT_FALSE(engine::Utf16::ToUtf8(Hex(bad))) << bad;
    EXPECT_FALSE(engine::Utf16::ToUtf8(engine::Bytes{0x41}));
}

}  // namespace
