#pragma once

namespace ozla {

/// Registers the localization components (manager, localized texts, language picker) and their records.
/// Registers the Observer base too when nobody has yet. Idempotent.
void RegisterLocalizationTypes();

}  // namespace ozla
