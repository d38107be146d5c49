#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class SpriteRenderer;
}

namespace ozla {

/// Sets or tweens the colour and opacity of the entity's sprite on game time. A new tween replaces the running one.
class ColorController : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    engine::RoutineHandle m_ChangeAlphaCoroutine;

    /// The entity's sprite renderer, looked up again when the kept one is missing; null when there is none.
    engine::SpriteRenderer* spriteRenderer();

    void SetColor(engine::Color _NewColor);
    /// Keeps red, green and blue.
    void SetAlpha(float _NewAlpha);
    /// Tweens the opacity to `_NewAlpha`, landing on it after `_Time` seconds of game time (at once for 0).
    /// Each frame closes the elapsed share of the gap that remains, so the curve eases out.
    void ChangeAlpha(float _NewAlpha, float _Time);
    void FadeIn(float _Time) { ChangeAlpha(1.f, _Time); }
    void StopChangeAlphaCoroutine();
    bool IsChangingAlpha() const { return m_ChangeAlphaCoroutine.IsRunning(); }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ChangeAlphaRoutine(float _NewAlpha, float _Time);
};

}  // namespace ozla
