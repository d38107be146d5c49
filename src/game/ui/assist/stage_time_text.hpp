#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace ozla {

/// The stage-complete panel's times: this run's, first tap to exit, and the player's best of the stage.
class StageTimeText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> m_timeText;
    engine::Ref<engine::Text> m_bestText;

    void Refresh();
    void OnEnable() override;
};

}  // namespace ozla
