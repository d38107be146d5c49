#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/color.hpp"
#include "engine/render/text_renderer.hpp"

namespace engine {

/// A piece of text with one style, from a rich-text string.
struct RichSpan {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool hasColor = false;
    Color color = Color::White();
    /// 0 keeps the label's size; else the size of a <size=N> tag, in canvas units.
    int size = 0;
};

/// Splits `_utf8` into styled spans. Tags: <b> </b> <i> </i> <color=#rrggbb[aa]|name> </color> <size=N> </size>.
/// Anything that is not a well-formed known tag stays as literal text. Answers false when no tag was found.
bool ParseRichText(const std::string& _utf8, std::vector<RichSpan>& _out);

/// One rendered run of a laid-out rich text: pixel position of its top-left corner from the text's top-left.
struct RichRun {
    std::string text;
    TextStyle style;
    bool fauxBold = false;
    bool fauxItalic = false;
    bool hasColor = false;
    Color color = Color::White();
    glm::ivec2 position{0};
    glm::ivec2 size{0};
};

struct RichLayout {
    std::vector<RichRun> runs;
    glm::ivec2 size{0};
    int lines = 0;
};

/// Font files for the bold, italic and bold-italic faces of a regular font; empty when the file is absent
/// (the run is then drawn with the regular face, thickened or slanted).
std::string VariantFont(const std::string& _regular, bool _bold, bool _italic);

/// Lays out spans in pixels: words wrap at `_wrapPx` (0: only at newlines), lines step by the tallest run.
/// `_base` gives font, size (pixels), alignment and line spacing; `_pixelScale` turns <size> into pixels.
RichLayout LayoutRichText(const std::vector<RichSpan>& _spans, const TextStyle& _base, int _wrapPx, float _pixelScale);

}  // namespace engine
