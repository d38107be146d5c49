#pragma once

namespace ozla {

/// Registers the screens' components (the panel framework and every screen) with the type registry.
void RegisterScreenTypes();

}  // namespace ozla
