/*
 * Defines the screen hooks, null until a live screen sets them.
 */
#include "game/shared/screen_hooks.hpp"

namespace ozla {

StageOverlay* StageOverlay::current = nullptr;
StagePanels* StagePanels::current = nullptr;
StageHud* StageHud::current = nullptr;

}  // namespace ozla
