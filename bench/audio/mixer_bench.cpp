// Mixer cost per 10 ms block (480 frames at 48 kHz) with 16 voices; the budget is 0.2 ms a block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/ogg_encoder.hpp"
#include "engine/core/log.hpp"

namespace {

constexpr int kBlock = 480;
constexpr int kVoices = 16;

std::shared_ptr<engine::AudioClip> MakeClip(int _rate, engine::AudioClip::LoadMode _mode) {
    // Four seconds of interleaved stereo, so two floats per frame: at 44100 Hz that is 176400
    // frames and 352800 floats.
    const int frames = _rate * 4;
    std::vector<float> pcm(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / _rate;
        // The two channels carry different tones, 330 Hz left and 440 Hz right, at a fifth of full
        // scale.
        pcm[2 * i] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 330.0 * t));
        pcm[2 * i + 1] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 440.0 * t));
    }
    return engine::AudioClip::LoadFromMemory(engine::EncodeOggVorbis(pcm.data(), frames, 2, _rate, 0.4f), "bench", _mode);
}

// Args: clip rate, how many of the 16 voices stream (the rest play decoded samples).
void BM_Mix16Voices(benchmark::State& _state) {
    engine::Log::SetEcho(false);
    const int rate = static_cast<int>(_state.range(0));
    const int streamed = static_cast<int>(_state.range(1));
    auto decoded = MakeClip(rate, engine::AudioClip::LoadMode::Decompressed);
    auto stream = MakeClip(rate, engine::AudioClip::LoadMode::Streamed);
    auto sys = engine::AudioSystem::Create({.sink = engine::AudioSettings::Null});
    for (int i = 0; i < kVoices; ++i) {
        // Looping keeps the voices sounding however many blocks the benchmark runs. The start
        // offsets spread them over the clip, so they do not read the same samples in step: voice
        // 15 starts at 14955, well inside the 176400 frames of the shorter clip.
        engine::VoiceParams p{.volume = 0.05f, .loop = true, .startSample = i * 997};
        // The first `streamed` voices share the streamed clip and the rest share the decoded one.
        // With 2 streamed, voices 0 and 1 stream and voices 2 to 15 do not.
        sys->Start(i < streamed ? *stream : *decoded, p);
    }
    std::vector<float> out(kBlock * 2);
    // One block is mixed before the clock starts, which keeps the first block's one-off work out
    // of the result.
    sys->MixForTest(out.data(), kBlock);
    for (auto _ : _state) {
        sys->MixForTest(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    _state.counters["voices"] = sys->ActiveVoiceCount();
    _state.SetLabel(std::to_string(streamed) + " streamed, clip " + std::to_string(rate) + " Hz");
}

}  // namespace

BENCHMARK(BM_Mix16Voices)
    ->Args({48000, 0})
    ->Args({44100, 0})
    ->Args({48000, 2})
    ->Args({44100, 2})
    ->Args({48000, 16})
    ->Unit(benchmark::kMicrosecond);

