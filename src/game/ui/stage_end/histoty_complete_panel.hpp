#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// The story-complete panel: closing it records the story congratulation as shown, once the story is done.
class HistotyCompletePanel : public engine::Behaviour {
public:
    void OnDisable() override;
};

}  // namespace ozla
