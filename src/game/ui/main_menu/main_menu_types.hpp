#pragma once

namespace ozla {

/// Registers the main menu's components (after the framework's and the localization types).
void RegisterMainMenuTypes();

}  // namespace ozla
