#pragma once
#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/sprite_ref.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class Texture;
struct SpriteInfo;

/// A sprite (or a plain colour without one) stretched over the element's rectangle.
class Image final : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };

    const SpriteRef& sprite() const { return m_Sprite; }
    /// An empty ref draws the plain colour.
    void SetSprite(const SpriteRef& _s);
    Type type() const { return m_Type; }
    void SetType(Type _t) { m_Type = _t; }
    /// Keep the sprite's proportions inside the rectangle (simple and filled types).
    bool preserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool _on) { m_PreserveAspect = _on; }
    /// Share of the sprite shown by the filled type, 0..1.
    float fillAmount() const { return m_FillAmount; }
    void SetFillAmount(float _f);
    FillMethod fillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod _m) { m_FillMethod = _m; }
    /// 0 fills from the left (bottom), 1 from the right (top).
    int fillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int _o) { m_FillOrigin = _o; }
    /// Nine-slice borders in sprite pixels (left, bottom, right, top) for the sliced type.
    glm::vec4 border() const { return m_Border; }
    void SetBorder(glm::vec4 _b) { m_Border = _b; }
    /// Sprite size in pixels; zero without a sprite.
    glm::vec2 spriteSize() const;

    void BuildQuads(std::vector<UiQuad>& _out, const UiDrawContext& _ctx) override;
    bool LayoutSizes(int _axis, float _widthHint, float& _min, float& _preferred) const override;

private:
    friend void RegisterUiTypes();
    const SpriteInfo* Info() const;

    SpriteRef m_Sprite;
    Type m_Type = Type::Simple;
    bool m_PreserveAspect = false;
    float m_FillAmount = 1.f;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    int m_FillOrigin = 0;
    glm::vec4 m_Border{0.f};
    bool m_FillCenter = true;

    mutable const SpriteInfo* m_info = nullptr;
    mutable SpriteRef m_infoRef;
    mutable unsigned m_infoGeneration = 0;
    std::shared_ptr<Texture> m_texture;
    std::string m_texturePath;
};

}  // namespace engine
