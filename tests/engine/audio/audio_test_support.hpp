#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/frame_source.hpp"

namespace ozla_test {

/// A rising sweep (so no two stretches look alike), interleaved; both channels differ slightly.
std::vector<float> Sweep(std::int64_t _frames, int _channels, int _rate, float _amplitude = 0.3f);

/// Encodes a sweep of `_seconds` as OGG bytes.
std::string SweepOgg(double _seconds, int _channels, int _rate, const std::vector<std::string>& _comments = {});

/// The decoded samples of `_bytes`, as the decoder gives them: the reference that mixed output is held against.
std::shared_ptr<const engine::audio_detail::PcmData> Reference(const std::string& _bytes);

/// Stereo frame `_frame` of `_pcm` (mono doubled); zeros outside.
float RefSample(const engine::audio_detail::PcmData& _pcm, std::int64_t _frame, int _channel);

/// Largest |a - b| over a stereo stretch.
float MaxDiff(const std::vector<float>& _a, std::size_t _aFrom, const std::vector<float>& _b, std::size_t _count);

/// Largest |x| over [_from, _from + _count) of an interleaved stereo buffer, in frames.
float Peak(const std::vector<float>& _stereo, std::size_t _from, std::size_t _count);

}  // namespace ozla_test
