/*
 * Converts between bytes and Base64 text with OpenSSL's block functions, working in chunks because
 * those take int lengths. Decode checks the length and the characters first, then decodes, and
 * finally drops the bytes that only stand for padding.
 */
#include "engine/crypto/base64.hpp"

#include <limits>

#include <openssl/evp.h>

namespace engine {

namespace {

// Leaves out '=', so padding anywhere but at the end is refused.
bool IsAlphabet(char _c) {
    return (_c >= 'A' && _c <= 'Z') || (_c >= 'a' && _c <= 'z') || (_c >= '0' && _c <= '9') || _c == '+' || _c == '/';
}

}  // namespace

std::string Base64::Encode(ByteView _bytes) {
    if (_bytes.empty()) return {};
    // EVP_EncodeBlock takes an int length; encode in chunks that are a multiple of 3 bytes so the pieces join cleanly.
    constexpr std::size_t kChunk = 3u * 1024u * 1024u;
    std::string out;
    out.reserve((_bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < _bytes.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, _bytes.size() - at);
        const std::size_t start = out.size();
        // The extra byte is for the terminating zero that EVP_EncodeBlock writes: 4 bytes need 8
        // characters plus 1. The resize after the call cuts it off.
        out.resize(start + (n + 2) / 3 * 4 + 1);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + start), _bytes.data() + at, static_cast<int>(n));
        out.resize(start + static_cast<std::size_t>(written));
    }
    return out;
}

std::optional<Bytes> Base64::Decode(std::string_view _text) {
    if (_text.size() % 4 != 0) return std::nullopt;
    if (_text.empty()) return Bytes{};
    // EVP_DecodeBlock skips white space and does not report padding, so the text is checked here first.
    std::size_t padding = 0;
    // The text has at least 4 characters here, so the second-last one exists.
    if (_text.back() == '=') padding = _text[_text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < _text.size() - padding; ++i)
        if (!IsAlphabet(_text[i])) return std::nullopt;

    // A multiple of 4, so no group is split between chunks.
    constexpr std::size_t kChunk = 4u * 1024u * 1024u;
    Bytes out;
    out.reserve(_text.size() / 4 * 3);
    for (std::size_t at = 0; at < _text.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, _text.size() - at);
        const std::size_t start = out.size();
        out.resize(start + n / 4 * 3);
        const int written = EVP_DecodeBlock(out.data() + start, reinterpret_cast<const unsigned char*>(_text.data() + at), static_cast<int>(n));
        if (written < 0 || static_cast<std::size_t>(written) != n / 4 * 3) return std::nullopt;
    }
    // EVP_DecodeBlock yields 3 bytes for each group, padded or not: "TQ==" gives 3, and removing 2
    // leaves 1.
    out.resize(out.size() - padding);
    return out;
}

}  // namespace engine
