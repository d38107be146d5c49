#pragma once

namespace ozla {

/// Registers the photo album's components and records.
void RegisterAlbumTypes();

}  // namespace ozla
