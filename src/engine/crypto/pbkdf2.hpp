#pragma once
#include <optional>
#include <string_view>

#include "engine/crypto/bytes.hpp"

namespace engine {

/// PBKDF2 (RFC 2898 / RFC 8018) key derivation.
class Pbkdf2 {
public:
    /// Derives `_keyLength` bytes with HMAC-SHA1. The password is taken byte for byte (pass UTF-8 text).
    /// Answers nullopt when `_iterations` < 1, `_keyLength` is 0 or OpenSSL fails.
    static std::optional<Bytes> HmacSha1(std::string_view _password, ByteView _salt, int _iterations, std::size_t _keyLength);
};

}  // namespace engine
