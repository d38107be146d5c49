/*
 * Sets a sprite's colour or alpha at once, or fades the alpha over time in a coroutine.
 * ChangeAlpha keeps one fade at a time through m_ChangeAlphaCoroutine, and the fade writes through
 * SetAlpha, which leaves red, green and blue alone.
 */
#include "game/effects/color_controller.hpp"

#include <cmath>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace ozla {

void ColorController::Awake() { m_SpriteRenderer = GetComponent<engine::SpriteRenderer>(); }

void ColorController::OnDestroy() { StopChangeAlphaCoroutine(); }

engine::SpriteRenderer* ColorController::spriteRenderer() {
    // Looked up again while the reference is empty, so calls made before Awake work too.
    if (!m_SpriteRenderer.get()) m_SpriteRenderer = GetComponent<engine::SpriteRenderer>();
    return m_SpriteRenderer.get();
}

void ColorController::SetColor(engine::Color _NewColor) {
    if (engine::SpriteRenderer* sprite = spriteRenderer()) sprite->SetColor(_NewColor);
}

void ColorController::SetAlpha(float _NewAlpha) {
    engine::SpriteRenderer* sprite = spriteRenderer();
    if (!sprite) return;
    engine::Color c = sprite->color();
    c.a = _NewAlpha;
    sprite->SetColor(c);
}

void ColorController::ChangeAlpha(float _NewAlpha, float _Time) {
    // The running fade stops first; otherwise two coroutines would write the same alpha each
    // frame.
    StopChangeAlphaCoroutine();
    if (!spriteRenderer()) {
        engine::Log::Warning("ColorController on '" + entity().name() + "': no sprite renderer to tween");
        return;
    }
    m_ChangeAlphaCoroutine = StartRoutine(ChangeAlphaRoutine(_NewAlpha, _Time));
}

void ColorController::StopChangeAlphaCoroutine() {
    m_ChangeAlphaCoroutine.Stop();
    m_ChangeAlphaCoroutine = {};
}

engine::Routine ColorController::ChangeAlphaRoutine(float _NewAlpha, float _Time) {
    const double start = engine::Time::time();
    // A zero, negative or unset length lands on the target in the first step (1 / 0 is never taken).
    const bool timed = _Time > 0.f && std::isfinite(_Time);
    // Started at 10 with length 2, end is 12 and k is 0.5, so t is 0.5 at time 11. An infinite
    // length makes end equal start, which skips the loop.
    const double end = timed ? start + _Time : start;
    const double k = timed ? 1.0 / _Time : 0.0;
    while (engine::Time::time() < end) {
        engine::SpriteRenderer* sprite = spriteRenderer();
        if (!sprite) co_return;
        const float t = static_cast<float>((engine::Time::time() - start) * k);
        // Blends from the current alpha, not the initial one, so each frame closes the fraction t
        // of the remaining gap.
        SetAlpha(std::lerp(sprite->color().a, _NewAlpha, t));
        co_await engine::NextFrame{};
    }
    // Lands exactly on the target, whatever t the last frame reached.
    SetAlpha(_NewAlpha);
    m_ChangeAlphaCoroutine = {};
}

}  // namespace ozla
