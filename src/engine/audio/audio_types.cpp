/*
 * Turns clip references in scene JSON into loaded clips and back, and gives the type registry the
 * names under which an AudioSource's settings and operations are reached. Reading takes null, a
 * path string or an object, and the object form ends in the same load as the bare path. Writing
 * gives null or the object form, which Read accepts again.
 */
#include "engine/audio/audio_types.hpp"

#include "engine/audio/audio_source.hpp"

namespace engine {

bool FieldCodec<std::shared_ptr<AudioClip>>::Read(const nlohmann::json& _j, std::shared_ptr<AudioClip>& _v, ReadContext& _ctx) {
    if (_j.is_null()) {
        _v.reset();
        return true;
    }
    const nlohmann::json* path = &_j;
    AudioClip::LoadMode mode = AudioClip::LoadMode::Streamed;
    if (_j.is_object()) {
        auto it = _j.find("clip");
        // Reported here, so the answer is true and _v stays as it was; false is left for a path
        // that is not a string.
        if (it == _j.end()) {
            _ctx.Error("clip reference needs a \"clip\" member");
            return true;
        }
        path = &*it;
        if (path->is_null()) {
            _v.reset();
            return true;
        }
        if (auto m = _j.find("mode"); m != _j.end()) {
            // An unknown mode is reported, but the clip still loads as streamed.
            if (*m == "decompressed") mode = AudioClip::LoadMode::Decompressed;
            else if (*m != "streamed") _ctx.Error("clip mode must be \"streamed\" or \"decompressed\"");
        }
    }
    if (!path->is_string()) return false;
    _v = AudioClip::Load(path->get<std::string>(), mode);
    if (!_v->loaded()) _ctx.Error("audio clip " + _v->name() + ": " + _v->error());
    return true;
}

nlohmann::json FieldCodec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& _v, WriteContext&) {
    if (!_v) return nullptr;
    nlohmann::json j{{"clip", _v->name()}};
    // Streamed is what Read assumes, so only the other mode is written.
    if (_v->loadMode() == AudioClip::LoadMode::Decompressed) j["mode"] = "decompressed";
    return j;
}

void RegisterAudioTypes() {
    TypeRegistry::Get()
        .AddComponent<AudioSource>("AudioSource")
        .Property("clip", &AudioSource::clip, &AudioSource::SetClip)
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch)
        .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
        .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake)
        .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
