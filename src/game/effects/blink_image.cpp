/*
 * Drives an image's opacity from a cosine wave whose phase Start derives from the opacity already
 * set.
 */
#include "game/effects/blink_image.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "game/assist/game_settings.hpp"
#include "game/effects/blink_wave.hpp"

namespace ozla {

void BlinkImage::Start() {
    m_Image = GetComponent<engine::Image>();
    if (engine::Image* image = m_Image.get()) m_Alpha = blink_wave::StartAngle(image->alpha());
}

void BlinkImage::Update() {
    // Reduced motion: nothing pulses; the element stays fully shown.
    if (GameSettings::Current().assist().m_ReducedMotion) {
        ChangeAlpha(1.f);
        // The phase is not advanced here, so the pulse later resumes from where it stopped.
        return;
    }
    m_Alpha = blink_wave::Advance(m_Alpha, m_Velocity * engine::Time::deltaTime());
    // With offset 0.75 the wave runs from -0.25 to 1.75, so the clamp holds it fully visible for
    // part of each cycle.
    ChangeAlpha(m_Offset + std::cos(m_Alpha));
}

void BlinkImage::ChangeAlpha(float _Alpha) {
    if (engine::Image* image = m_Image.get()) image->SetAlpha(blink_wave::Opacity(_Alpha));
}

}  // namespace ozla
