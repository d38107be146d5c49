#pragma once

namespace engine {

/// Registers the UI toolkit's component types with the type registry (fields and operations are listed in
/// src/engine/ui/README.md) and the animator properties of images and texts. Call once at start-up before loading scenes;
/// calling again is harmless.
void RegisterUiTypes();

}  // namespace engine
