#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// Lets callback lists of stages that end otherwise than through the exit go on to the next stage. No fields.
class ScenesController : public engine::Behaviour {
public:
    /// Records the current stage as passed and goes on (Scenes.UpdateStagesInfo, then NextScene); nothing without
    /// the scene flow.
    void NextScenes(bool _ReturnToMap);
};

}  // namespace ozla
