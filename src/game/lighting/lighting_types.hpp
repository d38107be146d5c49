#pragma once

namespace ozla {

/// Registers the 2D lighting components.
void RegisterLightingTypes();

}  // namespace ozla
