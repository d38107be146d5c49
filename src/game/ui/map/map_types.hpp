#pragma once

namespace ozla {

/// Registers the world map's components (map, points, stage pop-up) with the type registry.
void RegisterMapTypes();

}  // namespace ozla
