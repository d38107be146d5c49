#pragma once

namespace engine {

/// Registers the input module's component types with the registry (none yet: input is a service, not components).
void RegisterInputTypes();

}  // namespace engine
