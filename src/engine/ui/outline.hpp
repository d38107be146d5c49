#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/color.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace engine {

struct UiQuad;

/// Draws a tinted copy of the graphic on the same entity under it, shifted by effectDistance (a drop shadow).
class Shadow : public UIBehaviour {
public:
    Color effectColor() const { return m_EffectColor; }
    void SetEffectColor(Color _c) { m_EffectColor = _c; }
    /// Offset in canvas units; y up.
    glm::vec2 effectDistance() const { return m_EffectDistance; }
    void SetEffectDistance(glm::vec2 _d) { m_EffectDistance = _d; }
    /// Multiply the copy's alpha by the graphic's own (so fading the graphic fades its effect too).
    bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
    void SetUseGraphicAlpha(bool _on) { m_UseGraphicAlpha = _on; }

    /// Prepends the effect's copies of `_quads[_first..]` to them (effects draw under the graphic).
    virtual void ModifyQuads(std::vector<UiQuad>& _quads, std::size_t _first) const;

protected:
    friend void RegisterUiTypes();
    /// Puts `_copies` tinted copies of quads [_first, _first + _count), each moved by its offset, before them.
    void AppendCopies(std::vector<UiQuad>& _quads, std::size_t _first, std::size_t _count, const glm::vec2* _offsets, std::size_t _copies) const;
    Color m_EffectColor{0.f, 0.f, 0.f, 0.5f};
    glm::vec2 m_EffectDistance{1.f, -1.f};
    bool m_UseGraphicAlpha = true;
};

/// Four copies at the diagonal offsets (±x, ±y) around the graphic: an outline for texts and images.
class Outline final : public Shadow {
public:
    void ModifyQuads(std::vector<UiQuad>& _quads, std::size_t _first) const override;
};

/// Clips the graphics of this element's subtree to its rectangle (scroll view viewports).
class RectMask2D final : public UIBehaviour {};

}  // namespace engine
