#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/bytes.hpp"

namespace engine {

/// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
class Base64 {
public:
    /// Encodes any bytes.
    static std::string Encode(ByteView _bytes);
    /// Decodes strict Base64: length a multiple of 4, standard alphabet, padding only at the end.
    /// Anything else (white space included) answers nullopt.
    static std::optional<Bytes> Decode(std::string_view _text);
};

}  // namespace engine
