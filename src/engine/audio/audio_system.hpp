#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/engine_system.hpp"

namespace engine {

class AudioClip;

namespace audio_detail {
class Mixer;
class Voice;
struct MixerCommand;
struct VoiceStatus;
}  // namespace audio_detail

/// How the audio service is set up.
struct AudioSettings {
    /// Device: the SDL audio device, mixed on SDL's audio thread. Null: no device; voices advance with the frame clock.
    enum Sink { Device, Null };
    /// Which sink to open.
    Sink sink = Device;
    /// Output rate in Hz; clips at other rates are resampled (linear).
    int sampleRate = 48000;
    /// 1 or 2.
    int channels = 2;
    /// Null sink only: decode and mix every voice although the sound is thrown away. Off, voices only
    /// advance (positions, loops, scheduled starts and ends exactly as mixed), which costs next to nothing.
    bool nullMixes = false;
};

/// How a voice starts.
struct VoiceParams {
    /// Voice volume, 0..1.
    float volume = 1.f;
    /// Start over at the clip's end.
    bool loop = false;
    /// First clip sample to play.
    std::int64_t startSample = 0;
    /// Audio-clock time (DspTime) at which to begin; negative: at once.
    double startDspTime = -1.0;
    /// Play from the clip's decoded samples (shared between plays) instead of a decoder of its own.
    bool decoded = false;
};

/// The main thread's handle on one voice. Empty when no voice was started.
class VoiceHandle {
public:
    /// True when a voice was started through this handle (it may have ended since).
    bool valid() const { return m_id != 0; }
    /// Process-wide unique; 0 for an empty handle.
    std::uint32_t id() const { return m_id; }
    /// The clip's sample rate, for converting positions.
    int clipRate() const { return m_clipRate; }

private:
    friend class AudioSystem;
    std::uint32_t m_id = 0;
    int m_clipRate = 0;
    std::int64_t m_clipSamples = 0;
    double m_sourceScale = 1.0;  // clip samples per source frame
    std::int64_t ToSourceFrame(std::int64_t _clipSample) const {
        return m_sourceScale == 1.0 ? _clipSample : static_cast<std::int64_t>(static_cast<double>(_clipSample) / m_sourceScale + 0.5);
    }
    std::shared_ptr<audio_detail::VoiceStatus> m_status;
    std::uint32_t m_seq = 0;
    std::uint32_t m_seekSeq = 0;
    double m_seekTarget = 0.0;
    bool m_scheduled = false;
    bool m_stopped = false;
};

/// The mixer service: streamed and decoded voices, each with its own volume, under a master volume.
/// Every call is for the main thread; the device sink mixes on SDL's audio thread, fed through a short-locked queue.
class AudioSystem : public EngineSystem {
public:
    /// Opens the sink. A Device sink that cannot open falls back to Null and says so in the log. Never null.
    static std::unique_ptr<AudioSystem> Create(AudioSettings _settings = {});
    /// The audio clock of the current engine's audio system; 0 when there is none.
    static double CurrentDspTime();

    /// Closes the device (waiting for a running callback) and frees every voice.
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The sink in use (Null after a fallback).
    AudioSettings::Sink sink() const { return m_settings.sink; }
    /// Output rate in Hz.
    int sampleRate() const { return m_settings.sampleRate; }
    /// Output channels: 1 or 2.
    int channels() const { return m_settings.channels; }
    /// True when nothing is heard and nothing is mixed: the null sink without nullMixes.
    bool silent() const { return m_settings.sink == AudioSettings::Null && !m_settings.nullMixes; }

    /// Seconds of audio mixed since the system was created: the clock that scheduled plays and ends use.
    double DspTime() const;
    /// Output frames mixed since creation.
    std::int64_t DspSamples() const { return m_clock.load(std::memory_order_acquire); }

    /// Volume applied over everything, 0..1 (larger values amplify).
    void SetMasterVolume(float _volume);
    /// The master volume last set.
    float masterVolume() const { return m_master.load(std::memory_order_relaxed); }

    // ---- Voices ----
    /// Starts a voice for `_clip`; an empty handle (and silence) for a failed clip.
    VoiceHandle Start(const AudioClip& _clip, const VoiceParams& _params);
    /// Stops at once; the handle then reads as ended.
    void Stop(VoiceHandle& _voice);
    /// Holds or continues the voice where it is.
    void SetPaused(VoiceHandle& _voice, bool _paused);
    /// Moves the play position to a clip sample (clamped to the clip).
    void Seek(VoiceHandle& _voice, std::int64_t _sample);
    /// Voice volume, ramped over one block.
    void SetVolume(VoiceHandle& _voice, float _volume);
    /// Whether the voice starts over at the clip's end.
    void SetLoop(VoiceHandle& _voice, bool _loop);
    /// Stops the voice when the audio clock reaches `_dspTime`. Only for voices started at a scheduled time;
    /// answers false (and changes nothing) for others.
    bool SetScheduledEnd(VoiceHandle& _voice, double _dspTime);
    /// False once the voice has played out or was stopped.
    bool IsActive(const VoiceHandle& _voice) const;
    /// Play position in clip samples; a seek not yet carried out already shows.
    double PositionSamples(const VoiceHandle& _voice) const;
    /// Voices the mixer holds (as of the last mixed block).
    int ActiveVoiceCount() const { return m_activeVoices.load(std::memory_order_relaxed); }

    /// Null sink only: mixes `_frames` frames into `_out` (channels() per frame) and advances the clock.
    /// Answers false and writes silence on the device sink, whose mixing belongs to the audio thread.
    bool MixForTest(float* _out, int _frames);

    /// Null sink only: advances the voices by `_frames` output frames as a frame's end does (silently unless
    /// nullMixes). False on the device sink.
    bool AdvanceForTest(std::int64_t _frames);

    /// Null sink: advances the voices by this frame's real time. Both sinks: frees ended voices, reports decode errors.
    void OnFrameEnd() override;
    /// After the other services: the frame is finished when the null sink advances.
    int Order() const override { return 100; }

private:
    explicit AudioSystem(AudioSettings _settings);
    bool OpenDevice();
    void Submit(audio_detail::MixerCommand&& _command);
    void Command(VoiceHandle& _voice, int _kind, std::int64_t _frame, float _value, bool _flag);
    /// Carries out queued commands, mixes and publishes the clock. `_realtime`: never wait for the queue lock.
    /// `_out` null: the voices only advance.
    void MixInto(float* _out, int _frames, bool _realtime);
    void CollectRetired();
    void AdvanceNull(std::int64_t _frames);
    static void DeviceCallback(void* _user, unsigned char* _stream, int _len);

    AudioSettings m_settings;
    std::unique_ptr<audio_detail::Mixer> m_mixer;
    std::uint32_t m_device = 0;
    bool m_sdlAudioInit = false;

    std::mutex m_queueMutex;
    std::vector<audio_detail::MixerCommand> m_queue;      // filled by the main thread
    std::vector<audio_detail::MixerCommand> m_taking;     // owned by the mixing side
    std::vector<std::unique_ptr<audio_detail::Voice>> m_retired;  // handed back for freeing on the main thread
    std::vector<std::unique_ptr<audio_detail::Voice>> m_dead;     // CollectRetired's list, kept for its room
    std::atomic<std::int64_t> m_clock{0};
    std::atomic<int> m_activeVoices{0};
    std::atomic<float> m_master{1.f};
    std::vector<float> m_stereo;  // mixing scratch of the mixing side
    std::vector<float> m_discard;  // null sink output
    double m_nullCarry = 0.0;
};

}  // namespace engine
