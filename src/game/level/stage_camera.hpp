#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/bounds_2d.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Camera;
}

namespace ozla {

class Player;

/// How the view follows her, without the engine: where the camera goes in one frame from where it is.
/// The view rests where the stage put it; it rises when her head nears its top, comes back down (never below
/// its rest) when she stands lower again or her feet near its bottom, and moves sideways only within the stage's
/// extent when her body nears a side. Falling below the rest view (to her death) is not followed.
struct ViewFollow {
    /// Her head comes no closer than this to the top edge before the view rises (world units).
    float headRoom = 2.f;
    /// Her feet come no closer than this to the bottom edge of a raised view.
    float footRoom = 1.5f;
    /// Her body comes no closer than this to a side edge while the stage reaches further that way.
    float sideRoom = 0.75f;
    /// Rate of the easing, per second: the view covers 1 - e^(-ease × dt) of what is left in dt.
    float ease = 6.f;
    /// Whatever the easing, her body never comes closer than this to an edge of the view (above its rest).
    float edge = 0.1f;

    /// Camera position at rest.
    glm::vec2 rest{0.f};
    /// Half the view's size.
    glm::vec2 halfView{8.8888889f, 5.f};
    /// Camera x range the stage allows (its extent less half the view); the rest x is always inside.
    float minX = 0.f, maxX = 0.f;

    /// Starts at rest with no sideways room.
    void Reset(glm::vec2 _rest, glm::vec2 _halfView);
    /// Allows sideways moves as far as the stage's horizontal extent [_left, _right] reaches past the rest view.
    void SetExtent(float _left, float _right);
    /// One frame: from `_camera`, her body box and whether she stands on the ground, `_dt` seconds of game time.
    glm::vec2 Step(glm::vec2 _camera, const engine::Bounds2D& _body, bool _grounded, float _dt);
    /// One frame with nobody to follow (her intro hides her, she is gone): eases back to rest.
    glm::vec2 Settle(glm::vec2 _camera, float _dt);

private:
    float m_TargetY = 0.f;
    bool m_HasTarget = false;
};

/// On a stage's camera: keeps the heroine in view (ViewFollow) and, on a vertical stage, shows the upright
/// 10 × 17.8 view as a 9:16 column fitted to the screen (black bars beside it on a landscape screen), the
/// world background's camera with it. Moves only the cameras: nothing here touches the physics.
class StageCamera : public engine::Behaviour {
public:
    float m_HeadRoom = 2.f;
    float m_FootRoom = 1.5f;
    float m_SideRoom = 0.75f;
    float m_Ease = 6.f;
    float m_Edge = 0.1f;

    /// Union of her enabled body colliders (not her trigger volumes); false when she has none.
    static bool BodyBox(const Player& _player, engine::Bounds2D& _box);
    /// The world box a camera shows, capped at the 16:9 design width (wider screens show bars beside it).
    static engine::Bounds2D ViewBox(const engine::Camera& _camera);
    /// The normalised viewport of a 9:16 column fitted into a `_width` × `_height` screen, centred.
    static glm::vec4 PortraitRect(int _width, int _height);

    /// The camera that shows the stage (the live stage's, which may have moved), else the main camera: the one to
    /// turn screen points into the stage's world with. The world background's camera is tagged alike.
    static engine::Camera* ViewCamera();
    /// The live stage's camera component; null without a stage.
    static StageCamera* current;

    /// Whether this stage is shown upright (read from the stage's LevelProperties when the camera wakes).
    bool portrait() const { return m_Portrait; }
    const ViewFollow& follow() const { return m_Follow; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Companion {
        engine::Ref<engine::Camera> camera;
        glm::vec4 rect{0.f, 0.f, 1.f, 1.f};
        float size = 5.f;
    };

    void CollectCompanions();
    void ApplyPortrait();
    void MeasureExtent();

    ViewFollow m_Follow;
    bool m_Portrait = false;
    float m_BaseSize = 5.f;
    std::vector<Companion> m_Companions;
};

}  // namespace ozla
