#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/vorbis_stream.hpp"
#include "engine/core/block_pool.hpp"

namespace engine {
class AudioClip;
}

namespace engine::audio_detail {

/// Decoded samples of a clip, shared read-only between every voice that plays it.
struct PcmData {
    int rate = 0;
    int channels = 0;  // 1 or 2
    std::int64_t frames = 0;
    std::vector<float> samples;  // interleaved
};

/// Sequential stereo frames at the clip's own rate; owned by one voice, used by the mixer thread.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // A source is made for every sound started: recycled rather than taken from the heap each time.
    static void* operator new(std::size_t _bytes) { return BlockPool::Allocate(_bytes); }
    static void operator delete(void* _p, std::size_t _bytes) noexcept { BlockPool::Free(_p, _bytes); }
    /// Writes up to `_frames` interleaved stereo frames; fewer at the end, 0 past it, -1 on a decode error.
    virtual int Read(float* _stereo, int _frames) = 0;
    /// Moves to `_frame`; a frame at or past the end leaves the source at its end. False when it cannot seek.
    virtual bool Seek(std::int64_t _frame) = 0;
    /// The clip's sample rate.
    virtual int rate() const = 0;
    /// Frames in the clip; 0 when unknown.
    virtual std::int64_t length() const = 0;
};

/// Plays decoded PCM.
class PcmSource final : public FrameSource {
public:
    /// Reads from the start of `_data`.
    explicit PcmSource(std::shared_ptr<const PcmData> _data) : m_data(std::move(_data)) {}
    int Read(float* _stereo, int _frames) override;
    bool Seek(std::int64_t _frame) override;
    int rate() const override { return m_data->rate; }
    std::int64_t length() const override { return m_data->frames; }

private:
    std::shared_ptr<const PcmData> m_data;
    std::int64_t m_pos = 0;
};

/// Decodes Vorbis while it plays.
class StreamSource final : public FrameSource {
public:
    /// Null when the bytes do not open (the clip loader has checked them already).
    static std::unique_ptr<StreamSource> Open(std::shared_ptr<const std::string> _bytes);
    int Read(float* _stereo, int _frames) override { return m_stream.Read(_stereo, _frames, 2); }
    bool Seek(std::int64_t _frame) override { return m_stream.Seek(_frame); }
    int rate() const override { return m_stream.info().rate; }
    std::int64_t length() const override { return m_stream.info().frames; }

private:
    VorbisStream m_stream;
};

/// A source whose rate and length are known at once and whose real source opens only when its samples or a
/// seek are first needed, so a voice nobody hears never parses or decodes anything.
class LazySource final : public FrameSource {
public:
    /// The source of `_clip` as a voice at `_outRate` plays it (its decoded samples when `_decoded`), opened on
    /// the first read; `_rate` and `_length` are what that source will answer.
    LazySource(int _rate, std::int64_t _length, std::shared_ptr<const AudioClip> _clip, int _outRate, bool _decoded)
        : m_rate(_rate), m_length(_length), m_clip(std::move(_clip)), m_outRate(_outRate), m_decoded(_decoded) {}
    /// Opens the real source first; -1 when it cannot be opened.
    int Read(float* _stereo, int _frames) override;
    /// Remembered until the real source opens.
    bool Seek(std::int64_t _frame) override;
    int rate() const override { return m_rate; }
    std::int64_t length() const override { return m_length; }

private:
    bool Ensure();
    int m_rate;
    std::int64_t m_length;
    std::shared_ptr<const AudioClip> m_clip;
    int m_outRate;
    bool m_decoded;
    std::unique_ptr<FrameSource> m_source;
    std::int64_t m_pending = 0;
    bool m_failed = false;
};

/// Frames Resample(_pcm of `_frames` frames at `_from` Hz, `_to`) makes, without making them.
std::int64_t ResampledFrames(std::int64_t _frames, int _from, int _to);

/// `_pcm` at another rate, by the same linear interpolation a playing voice uses, so a voice playing the
/// result at `_rate` makes the frames it would have made from `_pcm`.
std::shared_ptr<PcmData> Resample(const PcmData& _pcm, int _rate);

/// Decodes a whole stream into PCM (at most `_maxFrames` frames). Null with `_error` set when nothing decodes;
/// a stream damaged part-way answers the frames before the damage and also sets `_error`.
std::shared_ptr<PcmData> DecodeAll(VorbisStream& _stream, std::int64_t _maxFrames, std::string& _error);

}  // namespace engine::audio_detail
