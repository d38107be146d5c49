#pragma once
#include <functional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/player/input_gate.hpp"
#include "game/shared/screen_hooks.hpp"

namespace engine {
class Image;
}

namespace ozla {

/// The dissolve overlay: a full-screen image whose dissolve mask is swept across the screen to cover or uncover
/// it; at the end of the sweep it loads a stage or another scene, or runs a callback. Shared instance; a second
/// overlay removes its entity. A sweep holds the input gate until it ends, is stopped or replaced, or the
/// overlay goes. Real-time sweeps advance by real frame time, so they end even while the game is paused.
class DissolvePanelController : public engine::Behaviour, public StageOverlay {
public:
    static DissolvePanelController* sharedInstance;

    /// Runs the mask the other way; also keeps DestroyPanel from removing the overlay.
    bool m_invertEffect = false;
    float m_initialValue = -1500.f;
    float m_finalValue = 1500.f;
    float m_timeToDissapear = 1.f;
    /// Length of the fade that stands in for the sweep with reduced motion (seconds).
    static constexpr float kReducedMotionFade = 0.3f;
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
    /// The stage start's reveal: a game-time sweep without loading that ends by starting the heroine's intro.
    void InitEffect();
    /// Sweeps the mask; at its end loads stage (`_world`, `_stage`) through the scene flow when `_loadScene`, then
    /// runs `_OnEnd` (may be empty), then releases input. Real time when `_unscaledTime`, else game time.
    void InitEffect(int _world, int _stage, bool _loadScene, std::function<void()> _OnEnd, bool _unscaledTime) override;
    /// Sweeps the mask, releases input, then loads `_scene` in place of every loaded scene.
    void InitEffectToOtherScecne(const std::string& _scene, bool _unscaledTime);
    /// Removes the overlay's entity unless the overlay is inverted.
    void DestroyPanel() override;
    /// Stops the running sweep where it is and lets go of its input hold.
    void StopEffect();
    /// Whether a sweep runs.
    bool IsSweeping() const { return m_effectCoroutine.IsRunning(); }

    /// Covers a stage load with the shared overlay's sweep; without an overlay the stage loads at once.
    static void LoadWorldCovered(int _world, int _stage, std::function<void()> _OnEnd, bool _unscaledTime);
    /// Covers a scene change with the shared overlay's sweep; without an overlay the scene loads at once.
    static void LoadSceneCovered(const std::string& _scene, bool _unscaledTime);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// What a sweep does at its end: load `scene` (scene form), or the world/stage form.
    struct SweepEnd {
        bool toScene = false;
        std::string scene;
        int world = 0, stage = 0;
        bool loadScene = false;
        std::function<void()> onEnd;
    };
    engine::Routine HidePanel(SweepEnd _end, bool _unscaledTime);
    void StartSweep(engine::Routine _routine);
    void SetOffset(float _value);

    InputGate::Hold m_inputHold;
};

}  // namespace ozla
