#pragma once
#include <glm/vec2.hpp>

#include "engine/ui/ui_behaviour.hpp"

namespace engine {

class RectTransform;

/// Keeps its element at an aspect ratio (width / height) by driving its size.
class AspectRatioFitter final : public UIBehaviour {
public:
    enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };

    AspectMode aspectMode() const { return m_AspectMode; }
    void SetAspectMode(AspectMode _m);
    float aspectRatio() const { return m_AspectRatio; }
    /// Non-positive ratios are logged and ignored.
    void SetAspectRatio(float _r);

    /// Drives `_self`'s placement; `_parentSize` is the parent rectangle's size. Layout only.
    void Apply(RectTransform& _self, glm::vec2 _parentSize) const;

private:
    friend void RegisterUiTypes();
    AspectMode m_AspectMode = AspectMode::None;
    float m_AspectRatio = 1.f;
};

/// Sets its element's size to its content's minimum or preferred size (a text, a layout group).
class ContentSizeFitter final : public UIBehaviour {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return m_HorizontalFit; }
    FitMode verticalFit() const { return m_VerticalFit; }
    void SetHorizontalFit(FitMode _m);
    void SetVerticalFit(FitMode _m);

    /// Drives `_self`'s size; `_parentSize` is the parent rectangle's size. Layout only.
    void Apply(RectTransform& _self, glm::vec2 _parentSize) const;

private:
    friend void RegisterUiTypes();
    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
};

}  // namespace engine
