/*
 * Makes the known signal for the audio tests and measures what comes back. A sweep is synthesised,
 * encoded, and decoded again as the reference, so mixer output is compared with what the codec
 * really yields and not with the lossless input. Buffers are interleaved, and positions count
 * frames, not single floats.
 */
#include "audio_test_support.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/ogg_encoder.hpp"

namespace ozla_test {

std::vector<float> Sweep(std::int64_t _frames, int _channels, int _rate, float _amplitude) {
    std::vector<float> out(static_cast<std::size_t>(_frames * _channels));
    double phase = 0.0;
    for (std::int64_t i = 0; i < _frames; ++i) {
        const double t = static_cast<double>(i) / _rate;
        const double freq = 200.0 + 300.0 * t;  // 200 Hz rising by 300 Hz a second
        // The phase is summed step by step because the frequency changes: sin(2 * pi * freq * t)
        // would rise twice as fast, reaching 800 Hz after 1 s instead of 500.
        phase += 2.0 * std::numbers::pi * freq / _rate;
        for (int c = 0; c < _channels; ++c)
            out[static_cast<std::size_t>(i * _channels + c)] = static_cast<float>(_amplitude * std::sin(phase + 0.3 * c));
    }
    return out;
}

std::string SweepOgg(double _seconds, int _channels, int _rate, const std::vector<std::string>& _comments) {
    // Rounds, since a product can land just below a whole number, as 0.29 * 100 does, and
    // truncating would lose a frame.
    const auto frames = static_cast<std::int64_t>(std::llround(_seconds * _rate));
    const auto pcm = Sweep(frames, _channels, _rate);
    return engine::EncodeOggVorbis(pcm.data(), frames, _channels, _rate, 0.4f, _comments);
}

std::shared_ptr<const engine::audio_detail::PcmData> Reference(const std::string& _bytes) {
    auto clip = engine::AudioClip::LoadFromMemory(_bytes, "reference", engine::AudioClip::LoadMode::Decompressed);
    // The shared pointer keeps the samples alive after this local clip is gone.
    return clip->DecodedPcm();
}

float RefSample(const engine::audio_detail::PcmData& _pcm, std::int64_t _frame, int _channel) {
    // Lets callers read one frame past the end, as interpolation at the last frame does.
    if (_frame < 0 || _frame >= _pcm.frames) return 0.f;
    const int c = _pcm.channels == 1 ? 0 : _channel;
    return _pcm.samples[static_cast<std::size_t>(_frame * _pcm.channels + c)];
}

float MaxDiff(const std::vector<float>& _a, std::size_t _aFrom, const std::vector<float>& _b, std::size_t _count) {
    float m = 0.f;
    // The offset applies to the first buffer only; the second is read from its start.
    for (std::size_t i = 0; i < 2 * _count; ++i) m = std::max(m, std::fabs(_a[2 * _aFrom + i] - _b[i]));
    return m;
}

float Peak(const std::vector<float>& _stereo, std::size_t _from, std::size_t _count) {
    float m = 0.f;
    for (std::size_t i = 2 * _from; i < 2 * (_from + _count); ++i) m = std::max(m, std::fabs(_stereo[i]));
    return m;
}

}  // namespace ozla_test
