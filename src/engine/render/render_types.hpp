#pragma once

namespace engine {

/// Registers SpriteRenderer, Camera, ParticleSystem and their records with the type registry.
/// Call once at start-up (the app and tests do), before loading scenes; calling again is harmless.
void RegisterRenderTypes();

}  // namespace engine
