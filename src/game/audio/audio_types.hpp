#pragma once

namespace ozla {

/// Registers the music and sound components, their records and the sound animation hooks. Call after
/// engine::RegisterAudioTypes and engine::RegisterUiTypes; safe to call again.
void RegisterGameAudioTypes();

}  // namespace ozla
