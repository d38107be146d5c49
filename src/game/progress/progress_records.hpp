#pragma once

namespace ozla {

/// Registers the catalogue records (WorldInfo, SceneInfo, OzlaSentenceClass, ColorsInfo), PlayerStats and their enums
/// for scene data. Idempotent; call before loading scenes.
void RegisterProgressRecords();

}  // namespace ozla
