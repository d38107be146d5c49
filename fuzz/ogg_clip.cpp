// Feeds bytes to the OGG clip loader, then plays what loads through the mixer (seek, loop, resample, one-shot).
// First byte even: the rest is the file. Odd: the rest patches a valid built-in file (2-byte offset, xor byte,
// repeated; a leading 2-byte length cuts it), so damage deep inside real Vorbis data is reached without a corpus.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/ogg_encoder.hpp"
#include "engine/core/log.hpp"

namespace {

std::string ValidFile() {
    std::vector<float> pcm(2 * 4410);
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
    return engine::EncodeOggVorbis(pcm.data(), 4410, 2, 44100, 0.1f, {"LOOPSTART=100", "LOOPLENGTH=2000"});
}

std::string Patched(const std::uint8_t* _data, std::size_t _size) {
    static const std::string valid = ValidFile();
    std::string bytes = valid;
    std::size_t i = 0;
    if (_size >= 2) {
        const std::size_t cut = (static_cast<std::size_t>(_data[0]) << 8 | _data[1]) % (valid.size() + 1);
        if (cut > 0) bytes.resize(cut);
        i = 2;
    }
    for (; i + 3 <= _size && !bytes.empty(); i += 3) {
        const std::size_t at = (static_cast<std::size_t>(_data[i]) << 8 | _data[i + 1]) % bytes.size();
        bytes[at] = static_cast<char>(bytes[at] ^ _data[i + 2]);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    static auto sys = engine::AudioSystem::Create({.sink = engine::AudioSettings::Null});
    if (_size == 0) return 0;
    const std::string bytes =
        (_data[0] & 1) ? Patched(_data + 1, _size - 1) : std::string(reinterpret_cast<const char*>(_data + 1), _size - 1);
    for (auto mode : {engine::AudioClip::LoadMode::Streamed, engine::AudioClip::LoadMode::Decompressed}) {
        auto clip = engine::AudioClip::LoadFromMemory(bytes, "fuzz.ogg", mode);
        if (!clip->loaded()) continue;
        (void)clip->Comment("LOOPSTART");
        auto v = sys->Start(*clip, engine::VoiceParams{.loop = true});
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
