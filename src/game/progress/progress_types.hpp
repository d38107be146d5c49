#pragma once

namespace ozla {

/// Registers the stage and run components of the progress area (LogicGame, LevelProperties).
void RegisterProgressTypes();

}  // namespace ozla
