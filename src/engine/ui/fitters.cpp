/*
 * Turns an aspect ratio or measured content into driven sizes at layout time. Accepted setter
 * values mark the layout dirty, and the Apply methods later do the arithmetic against the parent
 * size they are given. Where anchors are kept, they solve size = anchor span × parent size + size
 * delta for the delta, so stretched and unstretched anchors both reach the wanted size.
 */
#include "engine/ui/fitters.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void AspectRatioFitter::SetAspectMode(AspectMode _m) { m_AspectMode = _m, UiSystem::MarkLayoutDirty(); }

void AspectRatioFitter::SetAspectRatio(float _r) {
    // Negating the comparison also rejects NaN, for which `_r <= 0` would be false.
    if (!(_r > 0.f)) {
        Log::Warning("AspectRatioFitter on '" + entity().name() + "': aspect ratio must be positive; keeping " + std::to_string(m_AspectRatio));
        return;
    }
    m_AspectRatio = _r;
    UiSystem::MarkLayoutDirty();
}

void AspectRatioFitter::Apply(RectTransform& _self, glm::vec2 _parentSize) const {
    // Guards the divisions below should the field hold a value the setter would have refused.
    const float ratio = m_AspectRatio > 0.f ? m_AspectRatio : 1.f;
    const glm::vec2 span = _self.anchorMax() - _self.anchorMin();
    glm::vec2 sd = _self.sizeDelta();
    switch (m_AspectMode) {
        case AspectMode::None: return;
        case AspectMode::WidthControlsHeight: {
            const float w = span.x * _parentSize.x + sd.x;
            // A width of 200 at ratio 2 needs a height of 100; if the anchors already span half of
            // a parent 100 high, the delta is 100 - 50 = 50.
            sd.y = w / ratio - span.y * _parentSize.y;
            _self.SetDrivenSizeDelta(sd);
            return;
        }
        case AspectMode::HeightControlsWidth: {
            const float h = span.y * _parentSize.y + sd.y;
            sd.x = h * ratio - span.x * _parentSize.x;
            _self.SetDrivenSizeDelta(sd);
            return;
        }
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Stretch over the parent, then shrink (fit) or grow (envelope) one axis to keep the ratio.
            glm::vec2 d(0.f);
            const bool parentWider = _parentSize.y * ratio < _parentSize.x;
            // For ratio 2 in a 400 × 100 parent, fitting takes 200 off the width (200 × 100) and
            // enveloping adds 100 to the height (400 × 200).
            if (parentWider != (m_AspectMode == AspectMode::FitInParent)) d.y = _parentSize.x / ratio - _parentSize.y;
            else d.x = _parentSize.y * ratio - _parentSize.x;
            _self.SetDriven({0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, d);
            return;
        }
    }
}

void ContentSizeFitter::SetHorizontalFit(FitMode _m) { m_HorizontalFit = _m, UiSystem::MarkLayoutDirty(); }
void ContentSizeFitter::SetVerticalFit(FitMode _m) { m_VerticalFit = _m, UiSystem::MarkLayoutDirty(); }

void ContentSizeFitter::Apply(RectTransform& _self, glm::vec2 _parentSize) const {
    const glm::vec2 span = _self.anchorMax() - _self.anchorMin();
    glm::vec2 sd = _self.sizeDelta();
    if (m_HorizontalFit != FitMode::Unconstrained) {
        const LayoutSizes s = GetLayoutSizes(_self, 0, 0.f);
        sd.x = (m_HorizontalFit == FitMode::MinSize ? s.min : s.preferred) - span.x * _parentSize.x;
    }
    if (m_VerticalFit != FitMode::Unconstrained) {
        // Must follow the horizontal step: sd.x may just have changed, and content such as wrapped
        // text has to be measured at the new width.
        const float width = span.x * _parentSize.x + sd.x;
        const LayoutSizes s = GetLayoutSizes(_self, 1, width);
        sd.y = (m_VerticalFit == FitMode::MinSize ? s.min : s.preferred) - span.y * _parentSize.y;
    }
    _self.SetDrivenSizeDelta(sd);
}

}  // namespace engine
