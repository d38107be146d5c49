/*
 * Fades a group of UI graphics together by scaling each one's own recorded alpha; outlines go
 * through their effect colour.
 */
#include "game/ui/framework/graphic_fader.hpp"

#include <algorithm>

#include "engine/core/entity.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/outline.hpp"

namespace ozla {

void GraphicFader::Collect(engine::Entity& _root) {
    // Collecting again in the middle of a fade would record half-faded alphas as the designed
    // ones.
    if (m_collected) return;
    m_collected = true;
    for (engine::Graphic* g : _root.GetComponentsInChildren<engine::Graphic>()) m_graphics.push_back({g, g->alpha()});
    for (engine::Shadow* o : _root.GetComponentsInChildren<engine::Shadow>()) m_outlines.push_back({o, o->effectColor().a});
}

void GraphicFader::Apply(float _fraction) const {
    for (const FadedGraphic& f : m_graphics)
        if (engine::Graphic* g = f.graphic.get()) g->SetAlpha(f.designed * _fraction);
    for (const FadedOutline& f : m_outlines)
        if (engine::Shadow* o = f.outline.get()) {
            engine::Color c = o->effectColor();
            c.a = f.designed * _fraction;
            o->SetEffectColor(c);
        }
}

// At 0.2 s the fraction is 0.4, so a designed alpha of 0.5 is shown as 0.2.
float FadeFraction(float _t) { return std::clamp(2.f * _t, 0.f, 1.f); }

}  // namespace ozla
