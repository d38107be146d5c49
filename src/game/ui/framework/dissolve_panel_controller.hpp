#pragma once
#include <functional>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/shared/screen_hooks.hpp"

namespace engine {
class Image;
}

namespace ozla {

/// The dissolve overlay: a full-screen image whose dissolve mask is swept across the screen to cover or uncover it;
/// at the end of the sweep it loads a stage or runs a callback. Shared instance; a second overlay removes its entity.
/// So far it offers the world/stage sweep and the removal that a stage start needs.
class DissolvePanelController : public engine::Behaviour, public StageOverlay {
public:
    static DissolvePanelController* sharedInstance;

    /// Runs the mask the other way; also keeps DestroyPanel from removing the overlay.
    bool m_invertEffect = false;
    float m_initialValue = -1500.f;
    float m_finalValue = 1500.f;
    float m_timeToDissapear = 1.f;
    /// The overlay image; its material carries "_DissolveMaskOffset" and "_DissolveMaskInvert".
    engine::Ref<engine::Image> m_material;
    engine::RoutineHandle m_effectCoroutine;

    bool InvertEffect() const { return m_invertEffect; }
    /// Takes effect at the next start of a sweep.
    void SetInvertEffect(bool _value) { m_invertEffect = _value; }

    /// Takes the image's material and resets the mask to m_initialValue with the invert flag.
    void SetMaterialValues();
    /// Enables or disables the overlay image.
    void ActivePanel(bool _value);
    /// Sweeps the mask; at its end loads stage (`_world`, `_stage`) through the scene flow when `_loadScene`, then runs
    /// `_OnEnd` (may be empty). Timed by physics steps of real time when `_unscaledTime`, else of game time.
    void InitEffect(int _world, int _stage, bool _loadScene, std::function<void()> _OnEnd, bool _unscaledTime) override;
    /// Removes the overlay's entity unless the overlay is inverted.
    void DestroyPanel() override;
    /// Stops the running sweep; the handle stays set and input is not released.
    void StopEffect();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine HidePanel(int _world, int _stage, bool _loadScene, std::function<void()> _OnEnd, bool _unscaledTime);
    void SetOffset(float _value);
};

}  // namespace ozla
