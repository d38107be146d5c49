#include "engine/render/image_decoder.hpp"

#include <cstring>
#include <fstream>

// The decoder is compiled here, private to this file, so it is built with our sanitizer and fuzzing flags and
// reads nothing but PNG.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS engine::ImageDecoder::kMaxSide
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
void Say(std::string* _why, const std::string& _text) {
    if (_why) *_why = _text;
}

// The header is checked before decoding so the reason names the size rather than a generic failure.
bool Header(std::string_view _bytes, int& _w, int& _h, std::string* _why) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (_bytes.size() < sizeof kSignature || std::memcmp(_bytes.data(), kSignature, sizeof kSignature) != 0) {
        Say(_why, "not a PNG file");
        return false;
    }
    if (_bytes.size() < 24) {
        Say(_why, "the PNG header is cut short");
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(_bytes.data()) + 16;
    const auto be = [](const unsigned char* _q) {
        return (std::uint32_t(_q[0]) << 24) | (std::uint32_t(_q[1]) << 16) | (std::uint32_t(_q[2]) << 8) | _q[3];
    };
    const std::uint32_t w = be(p), h = be(p + 4);
    if (w == 0 || h == 0 || w > std::uint32_t(ImageDecoder::kMaxSide) || h > std::uint32_t(ImageDecoder::kMaxSide)) {
        Say(_why, "the picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels (1 to " +
                      std::to_string(ImageDecoder::kMaxSide) + " a side)");
        return false;
    }
    _w = int(w);
    _h = int(h);
    return true;
}
// Every chunk must lie inside the file: the decoder grows its buffer to what a chunk's length claims before it
// reads the data, so a few bytes claiming 2 GB would cost 2 GB.
bool ChunksFit(std::string_view _bytes, std::string* _why) {
    std::size_t at = 8;
    while (at + 8 <= _bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(_bytes.data()) + at;
        const std::uint64_t length = (std::uint64_t(p[0]) << 24) | (std::uint64_t(p[1]) << 16) | (std::uint64_t(p[2]) << 8) | p[3];
        if (length + 12 > _bytes.size() - at) {
            Say(_why, "a PNG chunk runs past the end of the file");
            return false;
        }
        if (std::memcmp(p + 4, "IEND", 4) == 0) break;
        at += 12 + std::size_t(length);
    }
    return true;
}
}  // namespace

bool ImageDecoder::ReadSize(std::string_view _bytes, int& _width, int& _height, std::string* _why) {
    return Header(_bytes, _width, _height, _why);
}

bool ImageDecoder::ReadFileSize(const std::string& _path, int& _width, int& _height, std::string* _why) {
    std::ifstream in(_path, std::ios::binary);
    if (!in) {
        Say(_why, "cannot open the file");
        return false;
    }
    char head[24] = {};
    in.read(head, sizeof head);
    return Header(std::string_view(head, std::size_t(in.gcount())), _width, _height, _why);
}

std::optional<DecodedImage> ImageDecoder::Decode(std::string_view _bytes, std::string* _why) {
    int hw = 0, hh = 0;
    if (!Header(_bytes, hw, hh, _why) || !ChunksFit(_bytes, _why)) return std::nullopt;
    if (_bytes.size() > std::size_t(INT32_MAX)) {
        Say(_why, "the file is too big");
        return std::nullopt;
    }
    int w = 0, h = 0, comp = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(_bytes.data()), int(_bytes.size()), &w, &h,
                                          &comp, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        Say(_why, std::string("damaged PNG data (") + (reason ? reason : "unknown") + ")");
        return std::nullopt;
    }
    DecodedImage out;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return out;
}

}  // namespace engine
