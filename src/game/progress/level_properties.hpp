#pragma once
#include <glm/vec3.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/object.hpp"

namespace ozla {

/// One per stage scene: places the world background, sets the screen orientation, creates the fall limit, starts the
/// heroine (intro, dissolve overlay reveal or plain start), runs the stage's start-up list and owns the static
/// per-run flags of the feather.
class LevelProperties : public engine::Behaviour {
public:
    static LevelProperties* sharedInstance;
    /// Copy of m_IsVertical of the latest stage set up; the input layer splits the screen by it.
    static bool isVerticalLevel;
    /// Device orientation (platform numbering, 0 undetermined) recorded when the latest vertical stage was entered.
    static int m_LastOrientation;
    /// Position of m_PosToGo on creation (zero without one): the ability sphere's target.
    static glm::vec3 sharedPointToGo;
    static int lostPowerIndex;
    /// The feather was taken in this run and is to be recorded.
    static bool RecolectableFlag;
    /// The feather was taken in this run and the end-of-stage dissolve is still to be played.
    static bool RecolectableFlag2;

    bool m_IsVertical = false;
    glm::vec3 m_FondoPosition{0.f};
    /// Play the heroine's intro even in an extra-stage world.
    bool m_HasIntro = false;
    /// Leave the heroine where she is placed instead of moving her to her intro position.
    bool m_DonChangePos = false;
    bool m_HasOrientationPanel = false;
    engine::CallbackList m_InitEvent;
    engine::Ref<engine::Entity> m_PosToGo;
    int m_LostPowerIndex = 0;

    /// Runs the shared instance's start-up list; false without a shared instance or without entries set in the scene data.
    static bool InvokeInitEvent();
    /// The lower edge of the view: −(main camera half-height × (16/9 on vertical stages, else 1)).
    static float downPosition();
    /// Camera half-height of the main camera, or the 1080p default of 5 units when there is none.
    static float CameraHalfHeight();
    /// Sets m_HasOrientationPanel of the shared instance, when there is one.
    static void hasOrientationPanel(bool _value);
    /// The device's orientation in platform numbering (0 undetermined, 1-2 portrait, 3 landscape-left,
    /// 4 landscape-right); automatic rotation reads as undetermined.
    static int DeviceOrientation();

    /// Places the background, sets the orientation for this stage and creates the fall limit.
    void UpdateFondo();
    /// Places the entity tagged "FallLimit" (created under this one when there is none) one unit below the view.
    void CreateFallLimit();
    /// Answer the broadcasts of the same names; the stage itself has nothing to adapt.
    void ToVertical() {}
    void ToHorizontal() {}

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace ozla
