#include "engine/ui/outline.hpp"

#include "engine/ui/graphic.hpp"

namespace engine {

void Shadow::AppendCopies(const std::vector<UiQuad>& _src, std::vector<UiQuad>& _dst, glm::vec2 _offset) const {
    for (const UiQuad& q : _src) {
        UiQuad c = q;
        c.rect += glm::vec4(_offset, _offset);
        const float a = m_UseGraphicAlpha ? q.color.a : 1.f;
        c.color = {m_EffectColor.r, m_EffectColor.g, m_EffectColor.b, m_EffectColor.a * a};
        _dst.push_back(std::move(c));
    }
}

void Shadow::ModifyQuads(std::vector<UiQuad>& _quads, std::size_t _first) const {
    std::vector<UiQuad> src(_quads.begin() + static_cast<long>(_first), _quads.end());
    std::vector<UiQuad> out;
    out.reserve(src.size() * 2);
    AppendCopies(src, out, m_EffectDistance);
    out.insert(out.end(), src.begin(), src.end());
    _quads.resize(_first);
    _quads.insert(_quads.end(), out.begin(), out.end());
}

void Outline::ModifyQuads(std::vector<UiQuad>& _quads, std::size_t _first) const {
    std::vector<UiQuad> src(_quads.begin() + static_cast<long>(_first), _quads.end());
    std::vector<UiQuad> out;
    out.reserve(src.size() * 5);
    const glm::vec2 d = m_EffectDistance;
    AppendCopies(src, out, {d.x, d.y});
    AppendCopies(src, out, {d.x, -d.y});
    AppendCopies(src, out, {-d.x, d.y});
    AppendCopies(src, out, {-d.x, -d.y});
    out.insert(out.end(), src.begin(), src.end());
    _quads.resize(_first);
    _quads.insert(_quads.end(), out.begin(), out.end());
}

}  // namespace engine
