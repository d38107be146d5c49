// AES-256-CBC with PKCS#7 padding over mbedtls, for builds without OpenSSL (the browser build).
#include "engine/crypto/aes_cbc.hpp"

#include <cstring>
#include <limits>

#include <mbedtls/aes.h>

namespace engine {

namespace {

// Ties the mbedtls context to a scope, so each early return in Encrypt and Decrypt still frees it.
struct AesContext {
    mbedtls_aes_context ctx;
    AesContext() { mbedtls_aes_init(&ctx); }
    ~AesContext() { mbedtls_aes_free(&ctx); }
    // A copy would make two destructors free the same context.
    AesContext(const AesContext&) = delete;
    AesContext& operator=(const AesContext&) = delete;
};

bool SizesFit(ByteView _in, ByteView _key, ByteView _iv) {
    // The upper limit leaves room for a full block of padding, so adding pad in Encrypt can't
    // overflow.
    return _key.size() == Aes256Cbc::kKeySize && _iv.size() == Aes256Cbc::kIvSize &&
           _in.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()) - Aes256Cbc::kBlockSize;
}

}  // namespace

std::optional<Bytes> Aes256Cbc::Encrypt(ByteView _plain, ByteView _key, ByteView _iv) {
    if (!SizesFit(_plain, _key, _iv)) return std::nullopt;
    const std::size_t pad = kBlockSize - _plain.size() % kBlockSize;  // 1..16: a whole block when already aligned
    // Fills the buffer with the padding value, then the text is copied over the front: 20 bytes
    // get 12 bytes of value 12, making 32.
    Bytes padded(_plain.size() + pad, static_cast<std::uint8_t>(pad));
    if (!_plain.empty()) std::memcpy(padded.data(), _plain.data(), _plain.size());
    AesContext aes;
    unsigned char iv[kIvSize];
    // mbedtls overwrites the vector as it chains blocks, so it works on a copy and the caller's
    // view stays unchanged.
    std::memcpy(iv, _iv.data(), kIvSize);
    Bytes out(padded.size());
    // The key size is given in bits here, 32 bytes being 256.
    if (mbedtls_aes_setkey_enc(&aes.ctx, _key.data(), 256) != 0 ||
        mbedtls_aes_crypt_cbc(&aes.ctx, MBEDTLS_AES_ENCRYPT, padded.size(), iv, padded.data(), out.data()) != 0)
        return std::nullopt;
    return out;
}

std::optional<Bytes> Aes256Cbc::Decrypt(ByteView _cipher, ByteView _key, ByteView _iv) {
    if (!SizesFit(_cipher, _key, _iv) || _cipher.empty() || _cipher.size() % kBlockSize != 0) return std::nullopt;
    AesContext aes;
    unsigned char iv[kIvSize];
    std::memcpy(iv, _iv.data(), kIvSize);
    Bytes out(_cipher.size());
    if (mbedtls_aes_setkey_dec(&aes.ctx, _key.data(), 256) != 0 ||
        mbedtls_aes_crypt_cbc(&aes.ctx, MBEDTLS_AES_DECRYPT, _cipher.size(), iv, _cipher.data(), out.data()) != 0)
        return std::nullopt;
    // Every padding byte must hold the padding length, as OpenSSL checks it.
    const std::size_t pad = out.back();
    // The output holds at least one block, so this range check also keeps the start index below
    // from wrapping.
    if (pad == 0 || pad > kBlockSize) return std::nullopt;
    unsigned char diff = 0;
    // Gathers the differences of all padding bytes before deciding, instead of stopping at the
    // first mismatch.
    for (std::size_t i = out.size() - pad; i < out.size(); ++i) diff |= static_cast<unsigned char>(out[i] ^ pad);
    if (diff != 0) return std::nullopt;
    out.resize(out.size() - pad);
    return out;
}

}  // namespace engine
