// Feeds arbitrary bytes to the OGG clip loader, then plays what loads through the mixer (seek, loop, resample).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    static bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    static auto sys = engine::AudioSystem::Create({.sink = engine::AudioSettings::Null});
    const std::string bytes(reinterpret_cast<const char*>(_data), _size);
    for (auto mode : {engine::AudioClip::LoadMode::Streamed, engine::AudioClip::LoadMode::Decompressed}) {
        auto clip = engine::AudioClip::LoadFromMemory(bytes, "fuzz.ogg", mode);
        if (!clip->loaded()) continue;
        (void)clip->Comment("LOOPSTART");
        engine::VoiceParams p;
        p.loop = true;
        auto v = sys->Start(*clip, p);
        auto shot = sys->Start(*clip, engine::VoiceParams{.volume = 0.5f, .decoded = true});
        std::vector<float> out(2 * 2048);
        sys->MixForTest(out.data(), 1500);
        sys->Seek(v, clip->samples() / 2);
        sys->MixForTest(out.data(), 2048);
        sys->Seek(v, clip->samples());
        sys->MixForTest(out.data(), 700);
        sys->Stop(v);
        sys->Stop(shot);
        sys->MixForTest(out.data(), 16);
    }
    return 0;
}
