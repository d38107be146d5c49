#pragma once

namespace ozla {

/// Registers every component type of the engine's services and of the game with the type registry.
/// Idempotent; call once before loading scenes.
void RegisterAllTypes();

}  // namespace ozla
