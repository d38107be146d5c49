#pragma once
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.hpp"

namespace engine {

class RectTransform;

/// A screen-space overlay canvas: the root of a UI tree. Each frame (LateUpdate) it lays its tree out when
/// something changed and queues its quads on the render system, in hierarchy order (later siblings on top).
/// Canvases draw in ascending sorting order; a canvas under another canvas is part of that one's tree.
class Canvas final : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int _order) { m_SortingOrder = _order; }
    /// Only screen-space overlay is drawn; other modes are logged once and drawn as overlay.
    RenderMode renderMode() const { return m_RenderMode; }
    /// Screen pixels per canvas unit (from the CanvasScaler, 1 without one); valid after layout.
    float scaleFactor() const { return m_scaleFactor; }
    /// The canvas size in its own units (its screen area divided by the scale factor); valid after layout.
    glm::vec2 size() const { return m_size; }
    /// True when no ancestor carries a canvas.
    bool isRootCanvas() const;
    /// Lays the canvas over a part of the screen (normalised x, y, width, height from the lower left, as a
    /// camera's viewport) instead of all of it; the scaler measures that part. Follows screen resizes.
    void SetScreenArea(glm::vec4 _viewport);
    /// Back to the whole screen.
    void ClearScreenArea();
    bool hasScreenArea() const { return m_hasArea; }
    /// The part of the screen the root covers, in pixels (x, y of the lower-left corner, width, height).
    glm::vec4 screenArea() const;

    /// Lays the tree out when stale (changed data, screen size or scale, moved transforms when `_scanTransforms`).
    void EnsureLayout(bool _scanTransforms);
    /// Lays the tree out now.
    void ForceLayout();
    /// Queues this canvas's quads on the render system (no-op without GL). Layout must be current.
    void Draw();
    /// How many full layout passes ran (tests and benchmarks check that static menus do not re-lay out).
    std::uint64_t layoutPasses() const { return m_layoutPasses; }

    void LateUpdate() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend void RegisterUiTypes();
    int m_SortingOrder = 0;
    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;

    float m_scaleFactor = 1.f;
    glm::vec2 m_size{0.f};
    glm::ivec2 m_screen{0};
    glm::vec4 m_area{0.f, 0.f, 1.f, 1.f};
    glm::vec4 m_areaPx{0.f};
    bool m_hasArea = false;
    std::uint64_t m_generation = 0;
    std::uint64_t m_layoutPasses = 0;
    bool m_inLayout = false;
};

/// Sets how a canvas scales with the screen. ScaleWithScreenSize: scale = 2^lerp(log2(w/refW), log2(h/refH),
/// match) for match-width-or-height, min(w/refW, h/refH) for expand, max for shrink.
class CanvasScaler final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode() const { return m_UiScaleMode; }
    void SetUiScaleMode(ScaleMode _m);
    glm::vec2 referenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(glm::vec2 _r);
    ScreenMatchMode screenMatchMode() const { return m_ScreenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode _m);
    /// 0 follows the width, 1 the height; clamped to [0, 1].
    float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float _match);
    /// The scale of constant-pixel-size mode.
    float scaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float _s);

    /// Screen pixels per canvas unit for a screen of this size.
    float ComputeScale(glm::vec2 _screen) const;

private:
    friend void RegisterUiTypes();
    ScaleMode m_UiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 m_ReferenceResolution{1920.f, 1080.f};
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_MatchWidthOrHeight = 0.f;
    float m_ScaleFactor = 1.f;
};

}  // namespace engine
