#pragma once

namespace engine {

/// Registers Collider2D, BoxCollider2D and Rigidbody2D (fields and operations) with the TypeRegistry.
/// Call once at start-up, before scenes are loaded; calling it again re-registers the same types.
void RegisterPhysicsTypes();

}  // namespace engine
