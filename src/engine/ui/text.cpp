/*
 * Turns a string and its style settings into textured quads for the canvas and reports its natural
 * size to layout. Setters bump a content version, which the measuring, best-fit, tag and render
 * caches compare, so a new setting that alters the glyphs or their layout must go through Changed.
 * Text is measured in whole pixels at the final scale and divided back to canvas units. BuildQuads
 * picks the pixel size, renders again when its key differs, places the block by its anchor, then
 * crops it if truncation is on.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

TextAlign AlignOf(TextAnchor _a) {
    // Anchors are numbered row by row, three to a row, so the remainder is the column: LowerCenter
    // is 7, and 7 % 3 = 1 gives Center.
    const int col = static_cast<int>(_a) % 3;
    return col == 0 ? TextAlign::Left : (col == 1 ? TextAlign::Center : TextAlign::Right);
}

// Faux styles for faces the asset folder lacks: a second copy one pixel over (bold), strips slid sideways (italic).
constexpr float kItalicSlant = 0.2f;
constexpr int kItalicStrips = 6;

// _px is the width of one pixel in canvas units. With both styles on, the slanted strips are
// emitted twice.
void EmitRun(std::vector<UiQuad>& _out, const UiQuad& _base, glm::vec4 _rect, float _px, bool _fauxBold, bool _fauxItalic) {
    auto emit = [&](glm::vec4 _r) {
        if (!_fauxItalic) {
            UiQuad q = _base;
            q.rect = _r;
            _out.push_back(std::move(q));
            return;
        }
        const float h = _r.w - _r.y;
        for (int s = 0; s < kItalicStrips; ++s) {
            const float t0 = float(s) / kItalicStrips, t1 = float(s + 1) / kItalicStrips;
            // Measured from the middle of the height, so the slant does not move the text as a
            // whole: with h = 60 the bottom strip shifts by -5 and the top one by +5.
            const float shift = (t0 + t1) * 0.5f * h * kItalicSlant - h * kItalicSlant * 0.5f;
            UiQuad q = _base;
            q.rect = {_r.x + shift, _r.y + h * t0, _r.z + shift, _r.y + h * t1};
            // v runs from the top row: the bottom strip takes the texture's bottom.
            q.uv = {_base.uv.x, _base.uv.w + (_base.uv.y - _base.uv.w) * t1, _base.uv.z, _base.uv.w + (_base.uv.y - _base.uv.w) * t0};
            _out.push_back(std::move(q));
        }
    };
    emit(_rect);
    if (_fauxBold) emit({_rect.x + _px, _rect.y, _rect.z + _px, _rect.w});
}

}  // namespace

// The version rises even during a layout pass, when the dirty mark is ignored, so the caches here
// still notice the change.
void Text::Changed() {
    ++m_version;
    UiSystem::MarkLayoutDirty();  // preferred sizes follow the content
}

void Text::SetText(const std::string& _utf8) {
    if (_utf8 == m_Text) return;
    m_Text = _utf8;
    Changed();
}
void Text::SetFont(const std::string& _path) {
    if (_path == m_Font) return;
    m_Font = _path;
    Changed();
}
void Text::SetFontSize(int _size) {
    if (_size == m_FontSize) return;
    m_FontSize = _size;
    Changed();
}
void Text::SetFontStyle(FontStyle _s) {
    if (_s == m_FontStyle) return;
    m_FontStyle = _s;
    Changed();
}
void Text::SetAlignment(TextAnchor _a) {
    if (_a == m_Alignment) return;
    m_Alignment = _a;
    Changed();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode _m) {
    if (_m == m_HorizontalOverflow) return;
    m_HorizontalOverflow = _m;
    Changed();
}
void Text::SetVerticalOverflow(VerticalWrapMode _m) {
    if (_m == m_VerticalOverflow) return;
    m_VerticalOverflow = _m;
    Changed();
}
void Text::SetLineSpacing(float _s) {
    if (_s == m_LineSpacing) return;
    m_LineSpacing = _s;
    Changed();
}
void Text::SetSupportRichText(bool _on) {
    if (_on == m_RichText) return;
    m_RichText = _on;
    Changed();
}
void Text::SetResizeTextForBestFit(bool _on) {
    if (_on == m_BestFit) return;
    m_BestFit = _on;
    Changed();
}
void Text::SetResizeTextMinSize(int _s) {
    if (_s == m_MinSize) return;
    m_MinSize = _s;
    Changed();
}
void Text::SetResizeTextMaxSize(int _s) {
    if (_s == m_MaxSize) return;
    m_MaxSize = _s;
    Changed();
}

TextStyle Text::StyleAt(int _pixelSize, int _wrapPx) const {
    TextStyle s;
    s.font = m_Font;
    const bool bold = m_FontStyle == FontStyle::Bold || m_FontStyle == FontStyle::BoldAndItalic;
    const bool italic = m_FontStyle == FontStyle::Italic || m_FontStyle == FontStyle::BoldAndItalic;
    if (bold || italic) {
        const std::string v = VariantFont(m_Font, bold, italic);
        // An empty result keeps the own font, which BuildQuads later takes as the sign to fake the
        // style.
        if (!v.empty()) s.font = v;
    }
    s.size = std::max(1, _pixelSize);
    s.color = Color::White();  // tinted when drawn, so fades never re-render
    // Zero means no wrapping.
    s.wrapWidth = std::max(0, _wrapPx);
    s.align = AlignOf(m_Alignment);
    s.lineSpacing = m_LineSpacing;
    return s;
}

// Parses at most once per content version. m_spans is filled here as a side effect and may be
// stale after a false result, so read it only once this has returned true.
bool Text::UsesRich() const {
    if (!m_RichText || m_Text.find('<') == std::string::npos) return false;
    if (m_parsedVersion != m_version) {
        m_spans.clear();
        m_hasTags = ParseRichText(m_Text, m_spans);
        m_parsedVersion = m_version;
    }
    return m_hasTags;
}

// Two entries, replaced in turn, hold both questions layout asks of the same content: the
// unwrapped width and the wrapped height.
glm::ivec2 Text::MeasurePx(int _pixelSize, int _wrapPx) const {
    for (const auto& e : m_measure)
        if (e.version == m_version && e.size == _pixelSize && e.wrap == _wrapPx) return e.px;
    glm::ivec2 px{0};
    if (!m_Text.empty()) {
        const TextStyle style = StyleAt(_pixelSize, _wrapPx);
        // The last argument is the number of pixels per unit of font size: size 14 drawn at 28
        // pixels gives 2.
        if (UsesRich()) px = LayoutRichText(m_spans, style, _wrapPx, static_cast<float>(_pixelSize) / std::max(1, m_FontSize)).size;
        else px = TextRenderer::Measure(m_Text, style);
    }
    m_measure[m_measureNext] = {m_version, _pixelSize, _wrapPx, px};
    m_measureNext = (m_measureNext + 1) % 2;
    return px;
}

// Callers divide by this, so it must not be zero. A missing rectangle or canvas counts as scale 1.
float Text::PixelScale() const {
    const RectTransform* rt = rectTransform();
    const Canvas* c = rt ? rt->canvas() : nullptr;
    return (c ? c->scaleFactor() : 1.f) * (rt ? rt->layoutScaleInCanvas() : 1.f);
}

float Text::preferredWidth() const {
    const float s = PixelScale();
    // Rounds the font size as BuildQuads does, so both see the same glyphs: size 14 at scale 1.5
    // measures at 21 pixels, and a result of 90 pixels is 60 units. Best fit is not considered.
    return MeasurePx(static_cast<int>(std::lround(m_FontSize * s)), 0).x / s;
}

float Text::preferredHeight() const {
    const float s = PixelScale();
    const RectTransform* rt = rectTransform();
    // At least 1, because a rectangle narrower than a pixel would otherwise give 0 and switch
    // wrapping off.
    const int wrap = m_HorizontalOverflow == HorizontalWrapMode::Wrap && rt ? std::max(1, static_cast<int>(std::floor(rt->rect().width * s))) : 0;
    return MeasurePx(static_cast<int>(std::lround(m_FontSize * s)), wrap).y / s;
}

bool Text::LayoutSizes(int _axis, float _widthHint, float& _min, float& _preferred) const {
    const float s = PixelScale();
    const int px = static_cast<int>(std::lround(m_FontSize * s));
    _min = 0.f;
    if (_axis == 0) {
        _preferred = MeasurePx(px, 0).x / s;
    } else {
        // The height depends on the width layout is about to give, not on the current rectangle.
        // Without a positive hint it is measured unwrapped.
        const int wrap = m_HorizontalOverflow == HorizontalWrapMode::Wrap && _widthHint > 0.f ? std::max(1, static_cast<int>(std::floor(_widthHint * s))) : 0;
        _preferred = MeasurePx(px, wrap).y / s;
    }
    return true;
}

// Binary search over font sizes, returning pixels. It relies on larger sizes not fitting once a
// smaller one has failed. From 10..40 it tries 25; if that fits it tries 33, otherwise 17.
int Text::FitSize(float _pixelScale, float _w, float _h) const {
    const glm::vec3 inputs(_pixelScale, _w, _h);
    if (m_fitVersion == m_version && m_fitInputs == inputs) return m_fitSize;
    const bool wrap = m_HorizontalOverflow == HorizontalWrapMode::Wrap;
    const int wPx = std::max(1, static_cast<int>(std::floor(_w * _pixelScale)));
    const int hPx = std::max(1, static_cast<int>(std::floor(_h * _pixelScale)));
    // best starts at the minimum, which is therefore used even when it does not fit. A maximum
    // below the minimum is raised to it.
    int lo = std::max(1, m_MinSize), hi = std::max(lo, m_MaxSize), best = lo;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int px = std::max(1, static_cast<int>(std::lround(mid * _pixelScale)));
        const TextStyle st = StyleAt(px, wrap ? wPx : 0);
        const glm::ivec2 m = UsesRich() ? LayoutRichText(m_spans, st, wrap ? wPx : 0, float(px) / std::max(1, m_FontSize)).size : TextRenderer::Measure(m_Text, st);
        if (m.x <= wPx && m.y <= hPx) best = mid, lo = mid + 1;
        else hi = mid - 1;
    }
    m_fitVersion = m_version;
    m_fitInputs = inputs;
    m_fitSize = std::max(1, static_cast<int>(std::lround(best * _pixelScale)));
    return m_fitSize;
}

void Text::BuildQuads(std::vector<UiQuad>& _out, const UiDrawContext& _ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || m_Text.empty()) return;
    const UiRect r = rt->rect();
    // Written as negations so that NaN sizes are rejected too.
    if (!(r.width >= 0.f) || !(r.height >= 0.f)) return;
    const float scale = (_ctx.pixelScale > 0.f ? _ctx.pixelScale : 1.f) * rt->layoutScaleInCanvas();
    const int pixelSize = m_BestFit ? FitSize(scale, r.width, r.height) : std::max(1, static_cast<int>(std::lround(m_FontSize * scale)));
    const int wrapPx = m_HorizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1, static_cast<int>(std::floor(r.width * scale))) : 0;
    const bool rich = UsesRich();
    // Position and colour are left out of the key, so moving or fading reuses the textures. The GL
    // flag is in it because a pass without GL stores sizes but no textures.
    if (m_renderedVersion != m_version || m_renderedSize != pixelSize || m_renderedWrap != wrapPx || m_renderedWithGL != _ctx.hasGL) {
        // Built only when rendering: the style names the font, and a frame that only fades must not allocate.
        const TextStyle style = StyleAt(pixelSize, wrapPx);
        m_renderedInOwnFont = style.font == m_Font;
        m_renderedVersion = m_version;
        m_renderedSize = pixelSize;
        m_renderedWrap = wrapPx;
        m_renderedWithGL = _ctx.hasGL;
        m_image = {};
        m_runTextures.clear();
        if (rich) {
            m_rich = LayoutRichText(m_spans, style, wrapPx, static_cast<float>(pixelSize) / std::max(1, m_FontSize));
            // One entry per run, even if it is null, keeps the indices in step with m_rich.runs.
            if (_ctx.hasGL)
                for (const RichRun& run : m_rich.runs) m_runTextures.push_back(TextRenderer::Render(run.text, run.style).texture);
        } else {
            m_rich = {};
            if (_ctx.hasGL) m_image = TextRenderer::Render(m_Text, style);
            else m_image.size = TextRenderer::Measure(m_Text, style);
        }
        if (_ctx.hasGL) UiSystem::CountTextRender();
        m_appliedSize = pixelSize;
    }

    const glm::ivec2 sizePx = rich ? m_rich.size : m_image.size;
    if (sizePx.x <= 0 || sizePx.y <= 0) return;
    const glm::vec2 size = glm::vec2(sizePx) / scale;
    const glm::vec2 a = AnchorPoint(m_Alignment);
    // The anchor shares out the free space, which is negative for oversized text: with an upper
    // anchor, 60 units in a height of 40 put the bottom 20 below the rectangle and the top level
    // with its edge.
    const float left = r.x + (r.width - size.x) * a.x;
    const float bottom = r.y + (r.height - size.y) * a.y;
    const float top = bottom + size.y;
    // Vertical truncation keeps what lies inside the rectangle.
    const bool truncate = m_VerticalOverflow == VerticalWrapMode::Truncate;
    const float clipLo = truncate ? r.y : -1e30f, clipHi = truncate ? r.y + r.height : 1e30f;

    UiQuad base;
    base.color = drawColor();
    base.material = hasCustomMaterial() ? &m_Material : nullptr;
    base.snap = true;
    const std::size_t first = _out.size();
    // Trims the quad and its v range by the same fractions, so glyphs are cut and not squashed: y
    // 0..20 clipped at 5 gives t0 = 0.25, and v 0..1 becomes 0..0.75. False means nothing is left.
    auto crop = [&](UiQuad& _q) {
        const float y0 = _q.rect.y, y1 = _q.rect.w;
        if (y1 <= clipLo || y0 >= clipHi) return false;
        const float n0 = std::max(y0, clipLo), n1 = std::min(y1, clipHi);
        const float t0 = (n0 - y0) / (y1 - y0), t1 = (n1 - y0) / (y1 - y0);
        const glm::vec4 uv = _q.uv;
        _q.uv.y = uv.w + (uv.y - uv.w) * t1;
        _q.uv.w = uv.w + (uv.y - uv.w) * t0;
        _q.rect.y = n0;
        _q.rect.w = n1;
        return true;
    };
    const bool styleBold = m_FontStyle == FontStyle::Bold || m_FontStyle == FontStyle::BoldAndItalic;
    const bool styleItalic = m_FontStyle == FontStyle::Italic || m_FontStyle == FontStyle::BoldAndItalic;
    if (rich) {
        for (std::size_t i = 0; i < m_rich.runs.size(); ++i) {
            const RichRun& run = m_rich.runs[i];
            UiQuad q = base;
            q.texture = i < m_runTextures.size() ? m_runTextures[i] : nullptr;
            if (!q.texture && _ctx.hasGL) continue;
            // Multiplied with the label's colour, so coloured runs fade along with the rest.
            if (run.hasColor) q.color = {base.color.r * run.color.r, base.color.g * run.color.g, base.color.b * run.color.b, base.color.a * run.color.a};
            // Run positions count pixels down from the top left, while y points up here, hence the
            // subtraction from top.
            const glm::vec2 p = glm::vec2(run.position) / scale;
            const glm::vec2 s = glm::vec2(run.size) / scale;
            EmitRun(_out, q, {left + p.x, top - p.y - s.y, left + p.x + s.x, top - p.y}, 1.f / scale, run.fauxBold, run.fauxItalic);
        }
    } else {
        UiQuad q = base;
        q.texture = m_image.texture;
        if (q.texture || !_ctx.hasGL) {
            // Faked only when no matching face was found, or a real bold would be thickened again.
            const bool fauxBold = styleBold && m_renderedInOwnFont;
            const bool fauxItalic = styleItalic && m_renderedInOwnFont;
            EmitRun(_out, q, {left, bottom, left + size.x, top}, 1.f / scale, fauxBold, fauxItalic);
        }
    }
    // Compacts in place and in order, starting at first so that quads already in the list stay
    // untouched.
    std::size_t w = first;
    for (std::size_t i = first; i < _out.size(); ++i)
        if (crop(_out[i])) {
            if (w != i) _out[w] = std::move(_out[i]);
            ++w;
        }
    _out.resize(w);
    // Without GL nothing is drawn; the quads only served measuring.
    if (!_ctx.hasGL) _out.resize(first);
}

}  // namespace engine
