#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A decoded picture: `width` x `height` pixels of RGBA, rows top to bottom.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// PNG decoding for textures and sprites, with a size limit so a damaged header cannot ask for gigabytes.
class ImageDecoder {
public:
    /// Longest side accepted, in pixels (twice the biggest atlas we draw).
    static constexpr int kMaxSide = 8192;

    /// Decodes PNG bytes to RGBA; nullopt with the reason in `_why` when they are not a PNG we can use.
    static std::optional<DecodedImage> Decode(std::string_view _bytes, std::string* _why = nullptr);
    /// Reads only the header; false with the reason in `_why` when Decode would refuse the size or format.
    static bool ReadSize(std::string_view _bytes, int& _width, int& _height, std::string* _why = nullptr);
    /// ReadSize on the head of a file.
    static bool ReadFileSize(const std::string& _path, int& _width, int& _height, std::string* _why = nullptr);
};

}  // namespace engine
