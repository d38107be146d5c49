#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/frame_source.hpp"

namespace engine::audio_detail {

/// What the mixer tells the main thread about one voice. Written by the mixer, read anywhere.
struct VoiceStatus {
    /// Play position in frames of the clip's own rate.
    std::atomic<double> position{0.0};
    /// Sequence number of the last command the mixer has carried out for this voice.
    std::atomic<std::uint32_t> appliedSeq{0};
    /// Set once the voice has played out or was stopped; never cleared.
    std::atomic<bool> ended{false};
    /// Set when decoding failed while playing; the main thread logs it.
    std::atomic<bool> decodeError{false};
};

/// One playing sound. Built on the main thread, then owned by the mixer until it ends.
class Voice {
public:
    Voice(std::uint32_t _id, std::unique_ptr<FrameSource> _source, int _outRate, std::shared_ptr<VoiceStatus> _status,
          std::weak_ptr<const AudioClip> _clip);
    // One is made for every sound started: recycled rather than taken from the heap each time.
    static void* operator new(std::size_t _bytes) { return BlockPool::Allocate(_bytes); }
    static void operator delete(void* _p, std::size_t _bytes) noexcept { BlockPool::Free(_p, _bytes); }

    /// Renders up to `_frames` stereo frames at the output rate into `_out` (overwritten).
    /// Answers the frames made before the clip ran out (looping voices wrap instead).
    int Render(float* _out, int _frames);
    /// Advances exactly as Render would, position, wraps and end included, without decoding or resampling
    /// anything (nobody listens). A later Render carries on from the same place.
    int Skip(int _frames);
    /// Moves to a frame of the clip's own rate.
    void Seek(std::int64_t _frame);
    /// Play position in clip frames.
    double Position() const;

    /// Identity, shared status and the clip (for log lines; not kept alive by the voice); the rest is set by
    /// commands on the mixing thread.
    std::uint32_t id;
    std::shared_ptr<VoiceStatus> status;
    std::weak_ptr<const AudioClip> clip;
    float volume = 1.f;
    float gain = -1.f;  // gain used by the last block; negative before the first
    bool loop = false;
    bool paused = false;
    bool ended = false;
    std::int64_t startAt = -1;  // output clock frame at which to begin; -1: at once
    std::int64_t endAt = -1;    // output clock frame at which to stop; -1: never

private:
    bool Pull(float* _frame, std::int64_t& _index);
    int ReadWrapping(float* _out, int _frames);
    // Skip's counterparts of Pull and ReadWrapping: the same indices, no samples.
    bool SkipPull(std::int64_t& _index);
    int SkipWrapping(int _frames);
    void BeginSkipping();
    void EndSkipping();

    std::unique_ptr<FrameSource> m_source;
    double m_step = 1.0;  // clip frames per output frame
    bool m_direct = true;
    std::int64_t m_readIndex = 0;  // clip frame the source reads next
    // Linear resampling state: the frames around the play position and the fraction between them.
    bool m_primed = false;
    float m_cur[2] = {0, 0};
    float m_next[2] = {0, 0};
    std::int64_t m_curIndex = 0;
    std::int64_t m_nextIndex = 0;
    double m_frac = 0.0;
    std::int64_t m_outCount = 0;  // frames made since priming
    std::int64_t m_consumed = 0;  // clip frames stepped since priming
    std::vector<float> m_chunk;
    int m_chunkPos = 0;
    int m_chunkLen = 0;
    // While skipping, m_readIndex is the next clip frame a Pull would give and the source is left behind.
    bool m_skipping = false;
    std::int64_t m_skipLength = 0;
};

/// A request from the main thread; carried out at the start of the next mixed block.
struct MixerCommand {
    enum class Kind { Start, Stop, Pause, Resume, Seek, Volume, Loop, EndAt };
    Kind kind = Kind::Stop;
    std::uint32_t voice = 0;
    std::uint32_t seq = 0;
    std::int64_t frame = 0;  // Seek: clip frame; EndAt: output clock frame
    float value = 0.f;       // Volume
    bool flag = false;       // Loop
    std::unique_ptr<Voice> newVoice;  // Start
};

/// Sums voices into stereo float blocks. Not thread-safe: one thread drives it.
class Mixer {
public:
    /// Largest block rendered in one piece; longer requests are split.
    static constexpr int kMaxBlock = 1024;

    explicit Mixer(int _rate);

    /// Carries out one command; commands for unknown (ended) voices are dropped.
    void Apply(MixerCommand&& _command);
    /// Mixes `_frames` stereo frames into `_out` (overwritten) and advances the clock.
    void Mix(float* _out, int _frames);
    /// Advances the clock and every voice by `_frames` exactly as Mix would, without making any sound.
    void Advance(int _frames);
    /// Output frames mixed so far.
    std::int64_t clock() const { return m_clock; }
    /// Output rate in Hz.
    int rate() const { return m_rate; }
    /// Master volume, ramped in over the next block.
    void SetMasterVolume(float _volume) { m_masterTarget = _volume; }
    /// Voices held (playing, paused or waiting for a scheduled start).
    std::size_t voiceCount() const { return m_voices.size(); }
    /// Ended voices waiting to be freed away from the mixing thread.
    std::vector<std::unique_ptr<Voice>>& retired() { return m_retired; }

private:
    /// `_out` null: advance silently.
    void MixBlock(float* _out, int _frames);
    Voice* Find(std::uint32_t _id);

    int m_rate;
    std::int64_t m_clock = 0;
    float m_master = 1.f;
    float m_masterTarget = 1.f;
    std::vector<std::unique_ptr<Voice>> m_voices;
    std::vector<std::unique_ptr<Voice>> m_retired;
    std::vector<float> m_scratch;
};

}  // namespace engine::audio_detail
