#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/bytes.hpp"

namespace engine {

/// UTF-8 text to and from UTF-16 little-endian bytes (no byte-order mark is written or expected).
class Utf16 {
public:
    /// Encodes UTF-8 text; nullopt for invalid UTF-8 (truncated or overlong sequences, surrogates, values past U+10FFFF).
    static std::optional<Bytes> FromUtf8(std::string_view _utf8);
    /// Decodes UTF-16LE; nullopt for an odd byte count or an unpaired surrogate.
    static std::optional<std::string> ToUtf8(ByteView _utf16le);
};

}  // namespace engine
