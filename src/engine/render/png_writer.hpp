#pragma once
// Render-folder internal: screenshots written as PNG.
#include <cstdint>
#include <string>

namespace engine {

class PngWriter {
public:
    /// Writes `_rgba` (top row first, 4 bytes a pixel) as an 8-bit RGBA PNG, compressing row by row so the
    /// only large buffer is the caller's; false with `_why` on an error.
    static bool Write(const std::string& _path, int _width, int _height, const std::uint8_t* _rgba, std::string* _why = nullptr);
};

}  // namespace engine
