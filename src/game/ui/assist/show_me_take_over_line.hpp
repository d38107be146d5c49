#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace ozla {

/// The line that tells the player, while a solution is shown, that a tap (or any key) hands the stage back to her.
class ShowMeTakeOverLine : public engine::Behaviour {
public:
    /// Shown only while the solution plays.
    engine::Ref<engine::Entity> m_line;

    void Update() override;
};

}  // namespace ozla
