#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"

namespace engine {
class SpriteRenderer;
}

namespace ozla {

/// Whether a sprite blocks the 2D lights and whether it is drawn lit (through "shaders/2DLighting/Blend", or,
/// for a dissolving sprite, through its own dissolve material so the dissolve keeps working).
class LightSettings2D : public engine::Behaviour {
public:
    bool CastShadows = true;
    bool RecieveShadows = true;
    /// The least light the sprite's own colours take, 0-1 (0: the scene's shadow colour): the light map is
    /// raised to it, so a dark scene keeps the sprite readable while its lights still brighten it.
    float Ambient = 0.f;

    engine::Ref<engine::SpriteRenderer> rend;
    /// The renderer's own material, kept for when the sprite is drawn unlit.
    engine::Material standard;
    /// The same parameters on the lighting blend shader.
    engine::Material lit;

    /// The shader lit sprites draw with.
    static constexpr const char* kBlendShader = "shaders/2DLighting/Blend";

    /// Active and enabled settings of the loaded scenes.
    static const std::vector<LightSettings2D*>& Active();

    /// While on, the sprite draws unlit with its colours times `_floor` (the light map's value where no light
    /// falls): its camera keeps the picture and the scene's lights are put onto it afterwards. Off: as
    /// RecieveShadows says.
    void SetPictureLit(bool _on, const engine::Color& _floor = engine::Color::White());
    /// True while SetPictureLit is on.
    bool pictureLit() const { return m_pictureLit; }
    /// True for a sprite that keeps its own dissolve material (lit through it).
    bool dissolves() const { return m_dissolve; }

    void Start() override;
    void Update() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// What the renderer carries now: -1 not yet decided, 0 unlit, 1 lit, 2 unlit at the picture's floor.
    int m_applied = -1;
    bool m_dissolve = false;
    bool m_pictureLit = false;
    engine::Color m_floor = engine::Color::White();
    engine::Color m_appliedFloor = engine::Color::White();
};

}  // namespace ozla
