#pragma once

namespace ozla {

/// Registers the input layer's components (OwnInputManager, TripleTouchDetection).
void RegisterInputLayerTypes();

}  // namespace ozla
