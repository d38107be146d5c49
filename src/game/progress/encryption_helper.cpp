/*
 * Turns save text into Base64 cipher text and back. Encrypting goes from UTF-8 through UTF-16 and
 * AES to Base64, and decrypting runs the same steps in reverse; a step that fails ends the call
 * with nullopt. The overloads without settings take a copy of the process-wide ones, and both
 * directions get key and vector from the same cached derivation.
 */
#include "game/progress/encryption_helper.hpp"

#include <mutex>

#include "engine/core/log.hpp"
#include "engine/crypto/aes_cbc.hpp"
#include "engine/crypto/base64.hpp"
#include "engine/crypto/pbkdf2.hpp"
#include "engine/crypto/utf16.hpp"

namespace ozla {

namespace {

struct KeyMaterial {
    SaveCipherSettings settings;
    engine::Bytes key;
    engine::Bytes iv;
};

// One mutex guards both the settings and the key cache. It is not recursive, so code that holds it
// must not call Settings, SetSettings or Derive.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}

SaveCipherSettings& Current() {
    static SaveCipherSettings s;
    return s;
}

// PBKDF2 with 1000 rounds is the costly step; settings rarely change, so a few derivations are remembered.
std::optional<KeyMaterial> Derive(const SaveCipherSettings& _settings) {
    static std::vector<KeyMaterial> cache;
    std::lock_guard lock(Lock());
    for (const auto& k : cache)
        if (k.settings == _settings) return k;
    auto bytes = engine::Pbkdf2::HmacSha1(_settings.passPhrase, _settings.salt, EncryptionHelper::kIterations,
                                          engine::Aes256Cbc::kKeySize + engine::Aes256Cbc::kIvSize);
    // A failure is not cached, so the next call with these settings tries the derivation again.
    if (!bytes) {
        engine::Log::Error("save cipher: key derivation failed");
        return std::nullopt;
    }
    // The derived bytes are split in order: with AES-256 the first 32 are the key and the
    // remaining 16 the vector. Changing this order would make existing saves unreadable.
    KeyMaterial k{_settings, engine::Bytes(bytes->begin(), bytes->begin() + engine::Aes256Cbc::kKeySize),
                  engine::Bytes(bytes->begin() + engine::Aes256Cbc::kKeySize, bytes->end())};
    // At most four entries stay. A fifth pushes out the one derived first, even if it was used
    // most recently.
    if (cache.size() >= 4) cache.erase(cache.begin());
    cache.push_back(k);
    return k;
}

}  // namespace

std::vector<std::uint8_t> DefaultSaveSalt() { return {0x5A, 0x1C, 0x93, 0xE0, 0x7B, 0x46, 0xD2, 0x8F, 0x0E, 0x6A, 0x37, 0xC1, 0xB5}; }

bool EncryptionHelper::SetSettings(const SaveCipherSettings& _settings) {
    if (_settings.passPhrase.empty() || _settings.salt.empty()) {
        engine::Log::Error("save cipher: an empty pass phrase or salt was refused; the settings stay as they were");
        return false;
    }
    std::lock_guard lock(Lock());
    Current() = _settings;
    return true;
}

SaveCipherSettings EncryptionHelper::Settings() {
    std::lock_guard lock(Lock());
    return Current();
}

// Settings returns a copy and releases the lock before Derive takes it again, so a SetSettings on
// another thread cannot alter the settings halfway through a call.
std::optional<std::string> EncryptionHelper::Encrypt(std::string_view _clearText) { return Encrypt(_clearText, Settings()); }

std::optional<std::string> EncryptionHelper::Decrypt(std::string_view _cipherText) { return Decrypt(_cipherText, Settings()); }

std::optional<std::string> EncryptionHelper::Encrypt(std::string_view _clearText, const SaveCipherSettings& _settings) {
    auto key = Derive(_settings);
    if (!key) return std::nullopt;
    auto units = engine::Utf16::FromUtf8(_clearText);
    if (!units) return std::nullopt;
    auto cipher = engine::Aes256Cbc::Encrypt(*units, key->key, key->iv);
    if (!cipher) return std::nullopt;
    return engine::Base64::Encode(*cipher);
}

std::optional<std::string> EncryptionHelper::Decrypt(std::string_view _cipherText, const SaveCipherSettings& _settings) {
    // Some transports turn "+" into " "; editors add a final line break.
    std::string text(_cipherText);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (char& c : text)
        if (c == ' ') c = '+';
    // Decoding comes before Derive, so text that is not Base64 is turned down without paying for a
    // key derivation.
    auto cipher = engine::Base64::Decode(text);
    if (!cipher) return std::nullopt;
    auto key = Derive(_settings);
    if (!key) return std::nullopt;
    auto units = engine::Aes256Cbc::Decrypt(*cipher, key->key, key->iv);
    if (!units) return std::nullopt;
    return engine::Utf16::ToUtf8(*units);
}

}  // namespace ozla
