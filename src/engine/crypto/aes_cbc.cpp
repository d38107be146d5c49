/*
 * Encrypts and decrypts through OpenSSL's EVP interface. Both directions share Run, which checks
 * sizes, feeds the input through one context and trims the output to the bytes written.
 */
#include "engine/crypto/aes_cbc.hpp"

#include <limits>
#include <memory>

#include <openssl/evp.h>

namespace engine {

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* _c) const { EVP_CIPHER_CTX_free(_c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

std::optional<Bytes> Run(ByteView _in, ByteView _key, ByteView _iv, bool _encrypt) {
    if (_key.size() != Aes256Cbc::kKeySize || _iv.size() != Aes256Cbc::kIvSize) return std::nullopt;
    // OpenSSL takes the length as an int; the spare block leaves room for the padding as well.
    if (_in.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - Aes256Cbc::kBlockSize) return std::nullopt;
    if (!_encrypt && (_in.empty() || _in.size() % Aes256Cbc::kBlockSize != 0)) return std::nullopt;
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, _key.data(), _iv.data(), _encrypt ? 1 : 0) != 1) return std::nullopt;
    // Padding can add a whole block: 16 bytes of plain text become 32.
    Bytes out(_in.size() + Aes256Cbc::kBlockSize);
    int n = 0;
    static const unsigned char kEmpty = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, _in.empty() ? &kEmpty : _in.data(), static_cast<int>(_in.size())) != 1) return std::nullopt;
    int tail = 0;
    // Encryption writes the padded last block here; decryption checks and strips the padding, so
    // bad padding fails at this call.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

}  // namespace

std::optional<Bytes> Aes256Cbc::Encrypt(ByteView _plain, ByteView _key, ByteView _iv) { return Run(_plain, _key, _iv, true); }

std::optional<Bytes> Aes256Cbc::Decrypt(ByteView _cipher, ByteView _key, ByteView _iv) { return Run(_cipher, _key, _iv, false); }

}  // namespace engine
