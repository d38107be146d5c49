#pragma once

namespace ozla {

/// Registers the extra-stage selection's components and the Difficulty enumeration.
void RegisterExtrasTypes();

}  // namespace ozla
