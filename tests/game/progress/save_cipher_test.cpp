/*
 * Checks the cipher that turns save text into Base64 and back, first through EncryptionHelper
 * alone and then with external tools reading a real save file. Encrypt and Decrypt return
 * optionals and take their settings either as an argument or from a shared static set. Because
 * that set outlives a test, the test that replaces it has to put the original back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "game/progress/encryption_helper.hpp"
#include "progress_test_support.hpp"

namespace {

using ozla::EncryptionHelper;
using ozla::SaveCipherSettings;

TEST(SaveCipher, RoundTripsTextIncludingNonAscii) {
    // The samples cover short JSON, two-byte and four-byte UTF-8 sequences (the latter need a
    // surrogate pair in UTF-16), a text long enough to span many cipher blocks, and the empty
    // string.
    for (std::string text : {std::string("{}"), std::string("{\"a\":1}"), std::string("caf\xC3\xA9 \xF0\x9F\xAA\xB6 ") + std::string(300, 'x'), std::string()}) {
        auto cipher = EncryptionHelper::Encrypt(text);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
        // Comparing the optional with the text also covers failure, since an empty optional equals
        // no string, not even the empty one.
        EXPECT_EQ(EncryptionHelper::Decrypt(*cipher), text);
    }
    // The byte 0xFF cannot occur in valid UTF-8, so Encrypt has to refuse the text instead of
    // storing something that would read back differently.
    EXPECT_FALSE(EncryptionHelper::Encrypt("bad \xFF utf-8"));
}

TEST(SaveCipher, PlusSignsTurnedIntoSpacesStillDecrypt) {
    // Find a text whose cipher holds a "+", as most do.
    for (int i = 0; i < 64; ++i) {
        const std::string text = "{\"n\":" + std::to_string(i) + "}";
        std::string cipher = *EncryptionHelper::Encrypt(text);
        // A cipher text without a plus sign would prove nothing, so the next number is tried; if
        // none of the 64 has one, the test fails rather than passing without a check.
        if (cipher.find('+') == std::string::npos) continue;
        for (char& c : cipher)
            if (c == '+') c = ' ';
        EXPECT_EQ(EncryptionHelper::Decrypt(cipher), text);
        EXPECT_EQ(EncryptionHelper::Decrypt(cipher + "\r\n"), text);
        return;
    }
    FAIL() << "no cipher text with a '+' found";
}

TEST(SaveCipher, OtherPassPhraseOrSaltCannotRead) {
    const std::string cipher = *EncryptionHelper::Encrypt("{\"id_last_world\":0}");
    SaveCipherSettings otherPass;
    otherPass.passPhrase = "Qm7tRp2y";
    SaveCipherSettings otherSalt;
    // Flipping one bit of the salt is enough, because PBKDF2 then derives an unrelated key and
    // vector.
    otherSalt.salt.back() ^= 1;
    // The result is compared with the clear text instead of being required to be empty: under a
    // wrong key the CBC padding can come out valid by chance, and Decrypt might then return some
    // other text.
    EXPECT_NE(EncryptionHelper::Decrypt(cipher, otherPass), std::optional<std::string>("{\"id_last_world\":0}"));
    EXPECT_NE(EncryptionHelper::Decrypt(cipher, otherSalt), std::optional<std::string>("{\"id_last_world\":0}"));
    // And each reads its own files.
    EXPECT_EQ(EncryptionHelper::Decrypt(*EncryptionHelper::Encrypt("x", otherPass), otherPass), "x");
}

TEST(SaveCipher, SettingsAreReplaceableButNeverEmpty) {
    // Kept for the last line, which restores it so that tests running later in this process use
    // the default settings again.
    const SaveCipherSettings original = EncryptionHelper::Settings();
    EXPECT_EQ(original.passPhrase, "Qm7tRp2x");
    EXPECT_EQ(original.salt.size(), 13u);

    SaveCipherSettings custom;
    custom.passPhrase = "Zx81Zx81";
    ASSERT_TRUE(EncryptionHelper::SetSettings(custom));
    const std::string cipher = *EncryptionHelper::Encrypt("hello");
    // Encrypt was called without settings, so reading the result with an explicit custom set
    // proves that the replacement took effect.
    EXPECT_EQ(EncryptionHelper::Decrypt(cipher, custom), "hello");
    EXPECT_NE(EncryptionHelper::Decrypt(cipher, original), std::optional<std::string>("hello"));

    SaveCipherSettings noPass;
    noPass.passPhrase.clear();
    SaveCipherSettings noSalt;
    noSalt.salt.clear();
    EXPECT_FALSE(EncryptionHelper::SetSettings(noPass));
    EXPECT_FALSE(EncryptionHelper::SetSettings(noSalt));
    // A refused call must change nothing, so the last accepted settings are still in force.
    EXPECT_EQ(EncryptionHelper::Settings(), custom);
    ASSERT_TRUE(EncryptionHelper::SetSettings(original));
}

// The file format must be readable by standard tools alone: PBKDF2-HMAC-SHA1 (1000 rounds, 48 bytes: key then vector),
// AES-256-CBC, Base64, UTF-16LE.
TEST(SaveCipher, OpenSslCommandLineReadsTheSaveFile) {
    if (std::system("command -v openssl >/dev/null 2>&1 && command -v iconv >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl or iconv missing";
    progress_test::Store s;
    ASSERT_TRUE(s.store.LoadInfo(progress_test::SmallCatalogue()));
    ASSERT_TRUE(s.store.UpdateStageUnlockInfo(1, 2, true, true));

    // The 48 derived bytes print as 96 hex digits: digits 1 to 64 are the 32-byte key and 65 to 96
    // the 16-byte vector. The -A option makes openssl take the Base64 as one unbroken line.
    const std::string script =
        "set -e; f='" + s.File() + "'; "
        "km=$(openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt pass:Qm7tRp2x -kdfopt hexsalt:5A1C93E07B46D28F0E6A37C1B5 "
        "-kdfopt iter:1000 PBKDF2 | tr -d ':\\n'); "
        "key=$(echo \"$km\" | cut -c1-64); iv=$(echo \"$km\" | cut -c65-96); "
        "openssl base64 -d -A -in \"$f\" | openssl enc -d -aes-256-cbc -K \"$key\" -iv \"$iv\" | iconv -f UTF-16LE -t UTF-8";
    std::string out;
    {
        FILE* p = popen(script.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // The pipe is read to its end before pclose, which waits for the script and returns its
        // exit status; the output is shown if that is not zero.
        ASSERT_EQ(pclose(p), 0) << out;
    }
    auto doc = nlohmann::ordered_json::parse(out, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << out;
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    // ordered_json keeps the members in file order, so this compares the order as well as the
    // names.
    EXPECT_EQ(keys, (std::vector<std::string>{"id_last_world", "id_last_stage", "total_feathers", "total_feathers_deruzebox", "return_map_unlock",
                                              "history_complete", "congrats_has_showed", "game_100x100_complete",
                                              "game_100x100_complete_has_showed", "control_type", "language", "music_volume", "sound_volume",
                                              "m_worlds", "m_photos"}));
    EXPECT_EQ(doc["id_last_world"], 1);
    EXPECT_EQ(doc["id_last_stage"], 2);
    EXPECT_EQ(doc["m_worlds"][1]["m_stages"][2]["unlock"], true);
}

}  // namespace
