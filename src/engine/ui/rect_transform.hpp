#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Canvas;
class Entity;
class Graphic;
class Shadow;
class RectMask2D;
class LayoutGroup;
class LayoutElement;
class ContentSizeFitter;
class AspectRatioFitter;

/// The UI components of one entity, gathered once per change of the UI component set (not per frame).
struct UiComponents {
    std::vector<Graphic*> graphics;
    std::vector<Shadow*> effects;
    RectMask2D* mask = nullptr;
    LayoutGroup* group = nullptr;
    LayoutElement* layoutElement = nullptr;
    ContentSizeFitter* contentFitter = nullptr;
    AspectRatioFitter* aspectFitter = nullptr;
};

/// Axis-aligned rectangle: lower-left corner and size.
struct UiRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 _p) const { return _p.x >= x && _p.y >= y && _p.x <= x + width && _p.y <= y + height; }
    bool operator==(const UiRect&) const = default;
};

/// The UI placement of an entity, kept next to its Transform. Placement relative to the parent's rectangle:
/// anchors (normalised points of the parent rect), pivot (normalised point of this rect), the pivot's offset
/// from the anchor reference point, and the size beyond the anchors' span. The Transform's local scale (x, y)
/// scales the element about its pivot (panel animations use it); its local position and rotation are not used.
/// Rectangles are computed by the canvas layout pass; reading them outside a frame lays out first when stale.
class RectTransform final : public Behaviour {
public:
    glm::vec2 anchorMin() const { return m_AnchorMin; }
    /// Setters mark the canvas layout stale; cheap to call every frame.
    void SetAnchorMin(glm::vec2 _v);
    glm::vec2 anchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(glm::vec2 _v);
    glm::vec2 pivot() const { return m_Pivot; }
    void SetPivot(glm::vec2 _v);
    glm::vec2 anchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchoredPosition(glm::vec2 _v);
    glm::vec2 sizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(glm::vec2 _v);
    /// Lower-left corner's offset from the lower-left anchor.
    glm::vec2 offsetMin() const;
    void SetOffsetMin(glm::vec2 _v);
    /// Upper-right corner's offset from the upper-right anchor.
    glm::vec2 offsetMax() const;
    void SetOffsetMax(glm::vec2 _v);
    /// Sets the size along `_axis` (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int _axis, float _size);
    /// A uniform scale the layout applies about the pivot on top of the transform's local scale, so an element
    /// can be fitted into a smaller parent while animations keep driving its local scale. 1 by default.
    float layoutScale() const { return m_layoutScale; }
    void SetLayoutScale(float _s);
    /// The layout scales of this element and its ancestors multiplied, from the last layout (texts rasterise
    /// at their canvas scale times this, so a fitted label stays sharp).
    float layoutScaleInCanvas() const { return m_layoutChain; }

    /// This element's rectangle in its own units, pivot at the origin (x, y are the lower-left corner).
    UiRect rect() const;
    /// The rectangle on screen in pixels (y up from the bottom).
    UiRect screenRect() const;
    /// Corners on screen in pixels: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec2 _out[4]) const;
    /// A point of this element's own space (pivot at 0) in screen pixels, and back.
    glm::vec2 LocalToScreen(glm::vec2 _local) const;
    glm::vec2 ScreenToLocal(glm::vec2 _screen) const;
    /// Screen pixels per unit of this element's own space, per axis.
    glm::vec2 screenScale() const;
    /// The RectTransform of the nearest ancestor that has one; null at the top.
    RectTransform* parentRect() const;
    /// The root canvas that laid this element out last; null when it is not under an active canvas.
    Canvas* canvas() const;

    /// The RectTransform of `_e`, found without a dynamic cast; null when it has none.
    static RectTransform* Of(const Entity& _e);
    /// The element's turn about the depth axis in radians (counter-clockwise), from its transform's local
    /// rotation; drawing turns it and its subtree about its pivot, layout and hit tests do not.
    static float ZAngle(const Transform& _t);
    /// This entity's UI components; the pointers are valid until the UI component set changes.
    const UiComponents& uiComponents() const;
    /// The screen rectangle from the last layout, without checking that layout is current (layout and drawing).
    UiRect ComputedScreenRect() const;

    // ---- Layout pass (ui folder) ----
    /// Writes the computed placement; layout only.
    void SetComputed(const UiRect& _rect, glm::vec2 _offset, glm::vec2 _scale, Canvas* _canvas, float _layoutChain = 1.f);
    /// Sets placement values without marking layouts stale; for layout controllers during the pass.
    void SetDriven(glm::vec2 _anchorMin, glm::vec2 _anchorMax, glm::vec2 _anchoredPosition, glm::vec2 _sizeDelta);
    void SetDrivenSizeDelta(glm::vec2 _v) { m_SizeDelta = _v; }
    /// The transform version seen by the last layout; a different one means the transform moved.
    std::uint32_t seenVersion() const { return m_seenVersion; }
    void SetSeenVersion(std::uint32_t _v) { m_seenVersion = _v; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend void RegisterUiTypes();
    glm::vec2 m_AnchorMin{0.5f, 0.5f};
    glm::vec2 m_AnchorMax{0.5f, 0.5f};
    glm::vec2 m_Pivot{0.5f, 0.5f};
    glm::vec2 m_AnchoredPosition{0.f, 0.f};
    glm::vec2 m_SizeDelta{100.f, 100.f};

    UiRect m_rect;
    glm::vec2 m_worldOffset{0.f};
    glm::vec2 m_worldScale{1.f};
    Ref<Canvas> m_canvas;
    std::uint32_t m_seenVersion = 0;
    float m_layoutScale = 1.f;
    float m_layoutChain = 1.f;
    mutable UiComponents m_components;
    mutable std::uint64_t m_componentsGeneration = 0;
};

}  // namespace engine
