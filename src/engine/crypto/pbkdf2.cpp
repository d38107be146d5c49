/*
 * Derives a key with OpenSSL's PBKDF2 over HMAC-SHA1, after checking that the arguments fit its
 * interface.
 */
#include "engine/crypto/pbkdf2.hpp"

#include <limits>

#include <openssl/evp.h>

namespace engine {

std::optional<Bytes> Pbkdf2::HmacSha1(std::string_view _password, ByteView _salt, int _iterations, std::size_t _keyLength) {
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    // OpenSSL takes the lengths as int, so larger ones are refused before the casts below could
    // change them. An empty password or salt is allowed and is passed with length 0.
    if (_iterations < 1 || _keyLength == 0 || _keyLength > kMax || _password.size() > kMax || _salt.size() > kMax) return std::nullopt;
    Bytes key(_keyLength);
    // OpenSSL wants a non-null pointer even for empty inputs.
    static const char kEmpty = 0;
    const char* pass = _password.empty() ? &kEmpty : _password.data();
    const unsigned char* salt = _salt.empty() ? reinterpret_cast<const unsigned char*>(&kEmpty) : _salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(_password.size()), salt, static_cast<int>(_salt.size()), _iterations, EVP_sha1(),
                          static_cast<int>(_keyLength), key.data()) != 1)
        return std::nullopt;
    return key;
}

}  // namespace engine
