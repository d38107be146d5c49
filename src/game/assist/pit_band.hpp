#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace ozla {

/// The red band of high-contrast hazards along the bottom of the view, where a pit ends a run. The band hangs from
/// the stage camera, so it stays at the bottom edge however the camera moves; this component lives in the stage
/// and takes the band with it when the stage goes.
class PitBand : public engine::Behaviour {
public:
    /// Height of the band in world units.
    static constexpr float kHeight = 0.16f;

    /// Hangs a band from `_camera` for the stage `_stage`; answers the band's entity.
    static engine::Entity* Create(engine::Scene& _stage, engine::Camera& _camera);

    /// Keeps the band across the whole view, should the camera zoom.
    void LateUpdate() override;
    void OnDestroy() override;

    engine::Entity* band() const { return m_band.get(); }

private:
    void Fit();

    engine::Ref<engine::Entity> m_band;
    engine::Ref<engine::Camera> m_camera;
};

}  // namespace ozla
