#pragma once
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"

namespace ozla {

/// A 2D light: a point light (angle 360) or a cone opening around the entity's local down direction, covering
/// a square of `size` world units centred on the entity. The scene's ShadowController draws it.
class LightSource : public engine::Behaviour {
public:
    float angle = 360.f;
    float intensity = 1.f;
    float blurAmount = 1.f;
    engine::Color lightColor = engine::Color::White();
    int size = 2;
    bool on = true;

    /// World to the light's view, with the depth fixed at -10 (inside the projection's 0.3..1000).
    glm::mat4 mvp{1.f};
    /// Places the unit light quad over the covered square.
    glm::mat4 lightMvp{1.f};
    /// Orthographic projection of the covered square.
    glm::mat4 orthoProj{1.f};

    /// Rebuilds the three matrices from the entity's world position and rotation.
    void RecalculateMatrices();

    /// Active and enabled lights of the loaded scenes, in the order they were switched on.
    static const std::vector<LightSource*>& Active();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ozla
