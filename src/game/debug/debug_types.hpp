#pragma once

namespace ozla {

/// Registers the developer tools' components.
void RegisterDebugTypes();

}  // namespace ozla
