#pragma once
#include "engine/core/component.hpp"

namespace ozla {

/// Marks a wall the heroine can slide down and climb.
class DragObject : public engine::Component {};

}  // namespace ozla
