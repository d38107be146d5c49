#pragma once

namespace ozla {

/// Registers the screen-adaptation components (after the main menu's, whose controls panel they extend).
void RegisterScreenAdaptationTypes();

}  // namespace ozla
