// PBKDF2-HMAC-SHA1 over mbedtls, for builds without OpenSSL (the browser build: a fraction of the code size).
#include "engine/crypto/pbkdf2.hpp"

#include <limits>

#include <mbedtls/md.h>
#include <mbedtls/pkcs5.h>

namespace engine {

// Sets up an HMAC context, derives the key in one call and frees the context on both outcomes.
std::optional<Bytes> Pbkdf2::HmacSha1(std::string_view _password, ByteView _salt, int _iterations, std::size_t _keyLength) {
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    // With iterations at least 1 and the key length within int, the later casts to unsigned types
    // keep their values.
    if (_iterations < 1 || _keyLength == 0 || _keyLength > kMax || _password.size() > kMax || _salt.size() > kMax) return std::nullopt;
    const mbedtls_md_info_t* sha1 = mbedtls_md_info_from_type(MBEDTLS_MD_SHA1);
    if (!sha1) return std::nullopt;
    mbedtls_md_context_t md;
    // Must come before setup, so that the free below is valid even when setup fails.
    mbedtls_md_init(&md);
    Bytes key(_keyLength);
    static const unsigned char kEmpty = 0;
    const auto* pass = _password.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(_password.data());
    const unsigned char* salt = _salt.empty() ? &kEmpty : _salt.data();
    // The argument 1 asks for the HMAC buffers that the derivation needs. If setup fails, the &&
    // skips the derivation.
    const bool ok = mbedtls_md_setup(&md, sha1, 1) == 0 &&
                    mbedtls_pkcs5_pbkdf2_hmac(&md, pass, _password.size(), salt, _salt.size(), static_cast<unsigned>(_iterations),
                                              static_cast<std::uint32_t>(_keyLength), key.data()) == 0;
    mbedtls_md_free(&md);
    if (!ok) return std::nullopt;
    return key;
}

}  // namespace engine
