#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/color.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

/// Everything that decides how a text looks; part of the cache key.
struct TextStyle {
    /// Font asset path (relative to the asset folder) or absolute path.
    std::string font = "fonts/DejaVuSans.ttf";
    int size = 32;
    Color color = Color::White();
    /// Lines break at spaces to stay within this many pixels; 0 never wraps (only at '\n').
    int wrapWidth = 0;
    TextAlign align = TextAlign::Left;
    /// Multiplies the font's line height.
    float lineSpacing = 1.f;
    bool operator==(const TextStyle&) const = default;
};

/// A rendered text: its texture (handle 0 without GL) and pixel size.
struct TextImage {
    std::shared_ptr<Texture> texture;
    glm::ivec2 size{0};
    int lines = 0;
};

/// UTF-8 text through SDL2_ttf into cached textures. Measuring needs no GL, so layout works headless.
class TextRenderer {
public:
    /// The text drawn into a texture; the same text and style answer the cached one. A missing font
    /// logs once and answers an empty image.
    static TextImage Render(const std::string& _utf8, const TextStyle& _style);
    /// Pixel size the text takes with this style (wrapping and line spacing applied).
    static glm::ivec2 Measure(const std::string& _utf8, const TextStyle& _style);
    /// The font's line height in pixels (before line spacing); 0 when the font cannot be opened.
    static int LineHeight(const TextStyle& _style);
    /// Drops every cached text texture and font (the render system calls it when its context goes).
    static void ClearCache();
    static std::size_t cacheSize();
};

}  // namespace engine
