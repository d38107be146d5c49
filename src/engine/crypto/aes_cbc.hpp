#pragma once
#include <optional>

#include "engine/crypto/bytes.hpp"

namespace engine {

/// AES-256 in CBC mode with PKCS#7 padding.
class Aes256Cbc {
public:
    /// Key length in bytes.
    static constexpr std::size_t kKeySize = 32;
    /// Initialisation vector length in bytes.
    static constexpr std::size_t kIvSize = 16;
    /// Cipher block length in bytes; ciphertext is always whole blocks.
    static constexpr std::size_t kBlockSize = 16;

    /// Encrypts any bytes; nullopt when the key or vector has the wrong size or OpenSSL fails.
    static std::optional<Bytes> Encrypt(ByteView _plain, ByteView _key, ByteView _iv);
    /// Decrypts; nullopt on a wrong size, a length that is not whole blocks, or bad padding (a wrong key usually shows as that).
    static std::optional<Bytes> Decrypt(ByteView _cipher, ByteView _key, ByteView _iv);
};

}  // namespace engine
