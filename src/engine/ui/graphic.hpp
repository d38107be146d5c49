#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace engine {

class Texture;

/// One textured quad of a graphic, in the element's own units (pivot at the origin).
struct UiQuad {
    glm::vec4 rect{0.f};  // min x, min y, max x, max y
    glm::vec4 uv{0.f, 0.f, 1.f, 1.f};  // u0, v0, u1, v1 with v from the texture's top row
    Color color = Color::White();
    std::shared_ptr<Texture> texture;  // null draws white
    const Material* material = nullptr;
    glm::vec4 localRect{0.f};  // what effect shaders see as local units; zero: the quad's own rect
    bool snap = false;  // round the screen position to whole pixels (text stays crisp)
};

/// What a graphic needs to build its quads.
struct UiDrawContext {
    /// Canvas scale factor: screen pixels per canvas unit (texts rasterise at fontSize × this).
    float pixelScale = 1.f;
    /// A GL renderer exists: textures may be made.
    bool hasGL = false;
};

/// Base of everything drawn on a canvas: a colour, a material instance and whether it catches the pointer.
/// Selectables tint it through CrossFadeColor, which multiplies the colour without changing it.
class Graphic : public UIBehaviour {
public:
    Color color() const { return m_Color; }
    void SetColor(Color _c) { m_Color = _c; }
    float alpha() const { return m_Color.a; }
    void SetAlpha(float _a) { m_Color.a = _a; }
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool _on) { m_RaycastTarget = _on; }
    /// This graphic's own material instance (e.g. the dissolve overlay's shader parameters).
    Material& material() { return m_Material; }
    const Material& material() const { return m_Material; }
    void SetMaterial(const Material& _m) { m_Material = _m; }
    /// Whether the material was set in scene data or code (else the plain sprite shader draws it).
    bool hasCustomMaterial() const { return m_Material.shader() != Material::kDefaultShader || !m_Material.floats().empty() || !m_Material.vectors().empty() || !m_Material.textures().empty(); }

    /// Fades the tint multiplier to `_target` over `_duration` seconds (real time when `_ignoreTimeScale`).
    void CrossFadeColor(Color _target, float _duration, bool _ignoreTimeScale = true);
    /// The tint multiplier now.
    Color currentTint() const;
    /// Colour × tint, what the quads are drawn with.
    Color drawColor() const;

    /// Appends this graphic's quads (without effects); called by the canvas each frame it draws.
    virtual void BuildQuads(std::vector<UiQuad>& _out, const UiDrawContext& _ctx) = 0;
    /// Layout sizes along `_axis` (0 width, 1 height) in canvas units; `_widthHint` is the width the layout gives
    /// it (for wrapped text heights). Answers false when the graphic has no opinion.
    virtual bool LayoutSizes(int _axis, float _widthHint, float& _min, float& _preferred) const;

protected:
    friend void RegisterUiTypes();
    Color m_Color = Color::White();
    bool m_RaycastTarget = true;
    Material m_Material;

    Color m_tintFrom = Color::White();
    Color m_tintTo = Color::White();
    double m_tintStart = 0.0;
    float m_tintDuration = 0.f;
    bool m_tintUnscaled = true;
};

/// Registers "alpha", "color.r", "color.g", "color.b" for animator curves on images and texts, and
/// "anchoredPosition.x", "anchoredPosition.y" on rect transforms.
void RegisterUiAnimProperties();

}  // namespace engine
