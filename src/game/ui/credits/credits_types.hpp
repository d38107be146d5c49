#pragma once

namespace ozla {

/// Registers the credits screen's controller.
void RegisterCreditsTypes();

}  // namespace ozla
