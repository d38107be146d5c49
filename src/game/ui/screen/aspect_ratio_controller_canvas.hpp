#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_manager.hpp"

namespace engine {
class Camera;
class Entity;
class Scene;
}  // namespace engine

namespace ozla {

/// Keeps the 16:9 design whole on any screen: black bars at the sides of a wider screen or above and below a
/// narrower one, the main camera's view widened on a narrower screen, and every "Canvas" following the height
/// (wider) or the width. Shared and persistent; measured at creation and again whenever the screen changes size.
class AspectRatioControllerCanvas : public engine::Behaviour {
public:
    static constexpr float m_BaseWidth = 1920.f;
    static constexpr float m_BaseHeight = 1080.f;
    static constexpr float m_BaseAspectRatio = m_BaseWidth / m_BaseHeight;
    /// Pixel size of the 16:9 area between the bars (0 before the first measure).
    static float m_DesiredWidth;
    static float m_DesiredHeight;
    /// Screen width / height, and that over 16:9 (above 1: wider than the design).
    static float m_CurrentAspectRatio;
    static float m_Relation;
    static AspectRatioControllerCanvas* sharedInstance;

    /// The main camera of the last scene load (a later load showing the same camera changes nothing).
    engine::Ref<engine::Camera> m_CameraChanged;

    /// The screen in units of a 1920-wide canvas.
    static float scaleFactor();
    static float scaledWidth();
    static float scaledHeight();

    /// The values for a screen of `_width` x `_height` pixels; a zero or negative side counts as 16:9.
    struct Measure {
        float currentAspectRatio = m_BaseAspectRatio;
        float relation = 1.f;
        float desiredWidth = 0.f;
        float desiredHeight = 0.f;
        /// Width of each side bar, or height of each top/bottom bar; 0 without bars.
        float barSize = 0.f;
        bool sideBars = false;
        bool topBars = false;
    };
    static Measure MeasureScreen(int _width, int _height);

    /// Measures the screen and makes the bars (replacing any from before).
    void PutBars();
    /// One bar: a side bar (`_Vertical`) at the left, or at the right for `_First`; else at the bottom, or the top.
    void CreatePanel(bool _Vertical, bool _First);
    /// Widens the main camera (narrower screens) and sets every canvas's match.
    void OnSceneLoadedCallback(engine::Scene& _scene, engine::LoadSceneMode _mode);

    /// A vertical stage fits its own upright column to the screen (StageCamera): the 16:9 bars go while it runs,
    /// and come back for a horizontal one. Answer the stage's broadcasts.
    void ToVertical();
    void ToHorizontal();

    /// The bars made by the last PutBars.
    const std::vector<engine::Ref<engine::Entity>>& bars() const { return m_bars; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// Records the screen cameras not seen before and sets every recorded one to its own size widened for
    /// the screen; answers whether a camera was new.
    bool WidenCameras();
    static void ApplyCanvases();
    struct WidenedCamera {
        engine::Ref<engine::Camera> camera;
        float baseSize = 5.f;
    };
    std::vector<WidenedCamera> m_cameras;
    std::vector<engine::Ref<engine::Entity>> m_bars;
    bool m_Upright = false;
    int m_listener = -1;
    glm::ivec2 m_measured{0, 0};
};

}  // namespace ozla
