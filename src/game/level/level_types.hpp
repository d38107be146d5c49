#pragma once

namespace ozla {

/// Registers the level objects: dissolving platforms and traps, props, and the stage's platform registry.
void RegisterLevelTypes();

}  // namespace ozla
