#pragma once

namespace engine {
class TypeRegistry;
}

namespace ozla {

/// Registers the stage-end panels and the congratulations with the type registry.
void RegisterStageEndTypes(engine::TypeRegistry& _registry);

}  // namespace ozla
