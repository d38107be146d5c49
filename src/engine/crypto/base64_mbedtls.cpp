// Base64 over mbedtls, for builds without OpenSSL (the browser build); the same strict reading as the OpenSSL one.
#include "engine/crypto/base64.hpp"

#include <mbedtls/base64.h>

namespace engine {

namespace {

bool IsAlphabet(char _c) {
    return (_c >= 'A' && _c <= 'Z') || (_c >= 'a' && _c <= 'z') || (_c >= '0' && _c <= '9') || _c == '+' || _c == '/';
}

}  // namespace

std::string Base64::Encode(ByteView _bytes) {
    if (_bytes.empty()) return {};
    std::string out((_bytes.size() + 2) / 3 * 4 + 1, '\0');
    std::size_t written = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written, _bytes.data(), _bytes.size()) != 0)
        return {};
    out.resize(written);
    return out;
}

std::optional<Bytes> Base64::Decode(std::string_view _text) {
    if (_text.size() % 4 != 0) return std::nullopt;
    if (_text.empty()) return Bytes{};
    // mbedtls skips line breaks and blanks; the text is held to the plain alphabet here first.
    std::size_t padding = 0;
    if (_text.back() == '=') padding = _text[_text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < _text.size() - padding; ++i)
        if (!IsAlphabet(_text[i])) return std::nullopt;
    Bytes out(_text.size() / 4 * 3);
    std::size_t written = 0;
    if (mbedtls_base64_decode(out.data(), out.size(), &written, reinterpret_cast<const unsigned char*>(_text.data()), _text.size()) != 0)
        return std::nullopt;
    if (written != out.size() - padding) return std::nullopt;
    out.resize(written);
    return out;
}

}  // namespace engine
