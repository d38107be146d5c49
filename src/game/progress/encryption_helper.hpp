#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozla {

/// The shipped salt: 5A 1C 93 E0 7B 46 D2 8F 0E 6A 37 C1 B5.
std::vector<std::uint8_t> DefaultSaveSalt();

/// Pass phrase and salt of the save-file cipher. A file reads back only with the settings it was written with.
struct SaveCipherSettings {
    std::string passPhrase = "Qm7tRp2x";
    std::vector<std::uint8_t> salt = DefaultSaveSalt();

    bool operator==(const SaveCipherSettings&) const = default;
};

/// The save-file cipher: UTF-16LE text, AES-256-CBC with PKCS#7, key and vector from PBKDF2-HMAC-SHA1, standard Base64.
/// The key is derived once per pass phrase and salt and kept for the run.
class EncryptionHelper {
public:
    static constexpr int kIterations = 1000;

    /// Replaces the process-wide settings (at start-up, before the save is loaded). Refuses an empty pass phrase or salt.
    static bool SetSettings(const SaveCipherSettings& _settings);
    /// The settings in use.
    static SaveCipherSettings Settings();

    /// Enciphers UTF-8 text with the current settings; nullopt when the text is not valid UTF-8.
    static std::optional<std::string> Encrypt(std::string_view _clearText);
    /// Deciphers Base64 text (spaces are read as "+", trailing line breaks are ignored); nullopt on bad Base64,
    /// a wrong key or padding, or text that is not UTF-16.
    static std::optional<std::string> Decrypt(std::string_view _cipherText);

    /// As above with explicit settings (tools and tests).
    static std::optional<std::string> Encrypt(std::string_view _clearText, const SaveCipherSettings& _settings);
    static std::optional<std::string> Decrypt(std::string_view _cipherText, const SaveCipherSettings& _settings);
};

}  // namespace ozla
