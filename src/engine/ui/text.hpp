#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/text_renderer.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text_anchor.hpp"

namespace engine {

/// A UTF-8 label drawn with SDL2_ttf. It is rasterised in white at fontSize × canvas scale and tinted when drawn,
/// so colour and alpha changes (fades) never re-render it; a change of text, font, size, wrap or alignment
/// re-renders only this label. With rich text on, <b>, <i>, <color=#rrggbb[aa]|name> and <size=N> tags style runs.
class Text final : public Graphic {
public:
    enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    const std::string& text() const { return m_Text; }
    void SetText(const std::string& _utf8);
    /// Font asset path (relative to the asset folder).
    const std::string& font() const { return m_Font; }
    void SetFont(const std::string& _path);
    int fontSize() const { return m_FontSize; }
    void SetFontSize(int _size);
    FontStyle fontStyle() const { return m_FontStyle; }
    void SetFontStyle(FontStyle _s);
    TextAnchor alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor _a);
    HorizontalWrapMode horizontalOverflow() const { return m_HorizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode _m);
    VerticalWrapMode verticalOverflow() const { return m_VerticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode _m);
    float lineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float _s);
    bool supportRichText() const { return m_RichText; }
    void SetSupportRichText(bool _on);
    /// Shrinks (or grows) the size within [minSize, maxSize] to fit the rectangle.
    bool resizeTextForBestFit() const { return m_BestFit; }
    void SetResizeTextForBestFit(bool _on);
    int resizeTextMinSize() const { return m_MinSize; }
    int resizeTextMaxSize() const { return m_MaxSize; }
    void SetResizeTextMinSize(int _s);
    void SetResizeTextMaxSize(int _s);

    /// Natural size of the text in canvas units (unwrapped width; height wrapped at the current width).
    float preferredWidth() const;
    float preferredHeight() const;
    /// The font size used by the last draw (differs from fontSize with best fit).
    int appliedFontSize() const { return m_appliedSize; }

    void BuildQuads(std::vector<UiQuad>& _out, const UiDrawContext& _ctx) override;
    bool LayoutSizes(int _axis, float _widthHint, float& _min, float& _preferred) const override;

private:
    friend void RegisterUiTypes();
    TextStyle StyleAt(int _pixelSize, int _wrapPx) const;
    /// Pixel size of the text at this font size and wrap, cached for the same content.
    glm::ivec2 MeasurePx(int _pixelSize, int _wrapPx) const;
    bool UsesRich() const;
    float PixelScale() const;
    int FitSize(float _pixelScale, float _w, float _h) const;
    void Changed();

    std::string m_Text;
    std::string m_Font = "fonts/DejaVuSans.ttf";
    int m_FontSize = 14;
    FontStyle m_FontStyle = FontStyle::Normal;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Truncate;
    float m_LineSpacing = 1.f;
    bool m_RichText = true;
    bool m_BestFit = false;
    int m_MinSize = 10;
    int m_MaxSize = 40;

    // Content version: setters bump it; caches compare it instead of the text.
    std::uint64_t m_version = 1;
    // What was rendered last: one texture for plain text, one per run for rich text.
    std::uint64_t m_renderedVersion = 0;
    int m_renderedSize = -1, m_renderedWrap = -1;
    bool m_renderedWithGL = false;
    bool m_renderedInOwnFont = true;  // no bold/italic face was found: drawn faux
    TextImage m_image;
    RichLayout m_rich;
    std::vector<std::shared_ptr<Texture>> m_runTextures;
    int m_appliedSize = 0;

    struct MeasureEntry {
        std::uint64_t version = 0;
        int size = -1, wrap = -1;
        glm::ivec2 px{0};
    };
    mutable MeasureEntry m_measure[2];
    mutable int m_measureNext = 0;
    mutable std::uint64_t m_fitVersion = 0;
    mutable glm::vec3 m_fitInputs{-1.f};
    mutable int m_fitSize = 0;
    mutable std::uint64_t m_parsedVersion = 0;
    mutable bool m_hasTags = false;
    mutable std::vector<RichSpan> m_spans;
};

}  // namespace engine
