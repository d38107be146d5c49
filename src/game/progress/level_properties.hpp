#pragma once
#include <glm/vec3.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/object.hpp"

namespace ozla {

/// One per stage scene: the stage's settings and the static per-run flags other parts read.
class LevelProperties : public engine::Behaviour {
public:
    static LevelProperties* sharedInstance;
    /// Copy of m_IsVertical of the latest stage set up; the input layer splits the screen by it.
    static bool isVerticalLevel;
    static glm::vec3 sharedPointToGo;
    static int lostPowerIndex;
    static bool RecolectableFlag;
    static bool RecolectableFlag2;

    bool m_IsVertical = false;
    glm::vec3 m_FondoPosition{0.f};
    bool m_HasIntro = false;
    bool m_DonChangePos = false;
    bool m_HasOrientationPanel = false;
    engine::CallbackList m_InitEvent;
    engine::Ref<engine::Entity> m_PosToGo;
    int m_LostPowerIndex = 0;

    /// The lower edge of the view: −(main camera half-height × (16/9 on vertical stages, else 1)).
    static float downPosition();
    /// Camera half-height of the main camera, or the 1080p default of 5 units when there is none.
    static float CameraHalfHeight();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ozla
