// Feeds bytes to the PNG decoder behind textures and sprites. Whatever decodes must have the size its header
// announced, within the limit, with every pixel present. The first byte picks the entry: even, the bytes are the
// file; odd, they patch a small valid built-in PNG (2-byte offset, xor byte, repeated) to reach the chunk data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/image_decoder.hpp"

namespace {

// A 2x2 RGBA picture with a zlib stream of stored blocks: small, valid, and every byte reachable by a patch.
std::string ValidPng() {
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00,
        0x1d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x01, 0x01, 0x12, 0x00, 0xed, 0xff, 0x00, 0xff, 0x00, 0x00, 0xff, 0x00,
        0xff, 0x00, 0xff, 0x01, 0x00, 0x00, 0xff, 0x80, 0xff, 0xff, 0xff, 0x00, 0x46, 0x57, 0x08, 0x7a, 0xb1, 0x7d,
        0x65, 0x51, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

std::string Patched(const std::uint8_t* _data, std::size_t _size) {
    static const std::string valid = ValidPng();
    std::string bytes = valid;
    for (std::size_t i = 0; i + 3 <= _size; i += 3) {
        const std::size_t at = (static_cast<std::size_t>(_data[i]) << 8 | _data[i + 1]) % bytes.size();
        bytes[at] = static_cast<char>(bytes[at] ^ _data[i + 2]);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    if (_size == 0) return 0;
    const std::string bytes = (_data[0] & 1) ? Patched(_data + 1, _size - 1)
                                             : std::string(reinterpret_cast<const char*>(_data + 1), _size - 1);
    int w = 0, h = 0;
    std::string why;
    const bool header = engine::ImageDecoder::ReadSize(bytes, w, h, &why);
    if (!header && why.empty()) std::abort();
    auto image = engine::ImageDecoder::Decode(bytes, &why);
    if (!image) {
        if (why.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (!header || image->width != w || image->height != h) std::abort();
    if (w > engine::ImageDecoder::kMaxSide || h > engine::ImageDecoder::kMaxSide) std::abort();
    if (image->rgba.size() != std::size_t(w) * std::size_t(h) * 4) std::abort();
    unsigned sum = 0;
    for (std::uint8_t b : image->rgba) sum += b;  // every pixel readable
    return sum == 0xffffffffu ? 1 : 0;
}
