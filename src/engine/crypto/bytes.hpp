#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

/// Binary data handled by the crypto helpers.
using Bytes = std::vector<std::uint8_t>;
/// A read-only view of binary data.
using ByteView = std::span<const std::uint8_t>;

/// Views the characters of a text as bytes (no copy); valid while the text lives.
inline ByteView AsBytes(std::string_view _text) {
    return {reinterpret_cast<const std::uint8_t*>(_text.data()), _text.size()};
}

}  // namespace engine
