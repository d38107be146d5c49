#include "engine/ui/graphic.hpp"

#include <algorithm>

#include "engine/anim/anim_property_binder.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void Graphic::CrossFadeColor(Color _target, float _duration, bool _ignoreTimeScale) {
    m_tintFrom = currentTint();
    m_tintTo = _target;
    m_tintUnscaled = _ignoreTimeScale;
    m_tintStart = _ignoreTimeScale ? Time::unscaledTime() : Time::time();
    m_tintDuration = std::max(0.f, _duration);
}

Color Graphic::currentTint() const {
    if (m_tintDuration <= 0.f) return m_tintTo;
    const double now = m_tintUnscaled ? Time::unscaledTime() : Time::time();
    const float k = std::clamp(static_cast<float>((now - m_tintStart) / m_tintDuration), 0.f, 1.f);
    return Color::Lerp(m_tintFrom, m_tintTo, k);
}

Color Graphic::drawColor() const {
    const Color t = currentTint();
    return {m_Color.r * t.r, m_Color.g * t.g, m_Color.b * t.b, m_Color.a * t.a};
}

bool Graphic::LayoutSizes(int, float, float&, float&) const { return false; }

void RegisterUiAnimProperties() {
    // Slide-ins: curves move an element from its anchors, as the layout places it.
    static const char* const kAxes[] = {"anchoredPosition.x", "anchoredPosition.y"};
    for (int axis = 0; axis < 2; ++axis)
        AnimPropertyBinder::Register(kAxes[axis], "RectTransform", [axis](Entity& _e, float _v) {
            RectTransform* rt = RectTransform::Of(_e);
            if (!rt) return;
            glm::vec2 p = rt->anchoredPosition();
            if (p[axis] == _v) return;  // a held key must not mark the layout stale every frame
            p[axis] = _v;
            rt->SetAnchoredPosition(p);
        });
    static const char* const kChannels[] = {"color.r", "color.g", "color.b", "alpha"};
    for (int ch = 0; ch < 4; ++ch)
        AnimPropertyBinder::Register(kChannels[ch], "UiGraphic", [ch](Entity& _e, float _v) {
            // Every graphic on the entity: a button's image and the label sharing its entity fade together.
            for (Graphic* g : _e.GetComponents<Graphic>()) {
                Color c = g->color();
                float* parts[] = {&c.r, &c.g, &c.b, &c.a};
                *parts[ch] = _v;
                g->SetColor(c);
            }
        });
}

}  // namespace engine
