#pragma once
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/registry.hpp"

namespace engine {

/// Registers AudioSource with the type registry; call once at start-up, before scenes load.
void RegisterAudioTypes();

/// Clip fields in scene data: {"clip": "Audio/Music/x.ogg"} (optionally with "mode": "streamed" | "decompressed"),
/// a bare path string, or null. Relative paths are taken under the asset folder. A clip that fails to load is
/// reported with the field's place and kept, so it plays silence.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool Read(const nlohmann::json& _j, std::shared_ptr<AudioClip>& _v, ReadContext& _ctx);
    static nlohmann::json Write(const std::shared_ptr<AudioClip>& _v, WriteContext& _ctx);
    static void Remap(std::shared_ptr<AudioClip>&, const RemapContext&) {}
};

}  // namespace engine
