#include "engine/ui/outline.hpp"

#include "engine/ui/graphic.hpp"

namespace engine {

void Shadow::AppendCopies(std::vector<UiQuad>& _quads, std::size_t _first, std::size_t _count, const glm::vec2* _offsets,
                          std::size_t _copies) const {
    // In place: the originals move to the last block, the tinted copies fill the blocks before it, so the
    // graphic draws over its copies. The list keeps its capacity, so a steady frame allocates nothing.
    const std::size_t n = _count;
    _quads.resize(_first + n * (_copies + 1));
    const std::size_t originals = _first + n * _copies;
    for (std::size_t i = n; i-- > 0;) _quads[originals + i] = _quads[_first + i];
    for (std::size_t c = 0; c < _copies; ++c)
        for (std::size_t i = 0; i < n; ++i) {
            const UiQuad& q = _quads[originals + i];
            UiQuad& d = _quads[_first + c * n + i];
            d = q;
            d.rect += glm::vec4(_offsets[c], _offsets[c]);
            const float a = m_UseGraphicAlpha ? q.color.a : 1.f;
            d.color = {m_EffectColor.r, m_EffectColor.g, m_EffectColor.b, m_EffectColor.a * a};
        }
}

void Shadow::ModifyQuads(std::vector<UiQuad>& _quads, std::size_t _first) const {
    if (_first >= _quads.size()) return;
    const glm::vec2 offsets[1] = {m_EffectDistance};
    AppendCopies(_quads, _first, _quads.size() - _first, offsets, 1);
}

void Outline::ModifyQuads(std::vector<UiQuad>& _quads, std::size_t _first) const {
    if (_first >= _quads.size()) return;
    const glm::vec2 d = m_EffectDistance;
    const glm::vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    AppendCopies(_quads, _first, _quads.size() - _first, offsets, 4);
}

}  // namespace engine
