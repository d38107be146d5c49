#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/component.hpp"

namespace engine {

/// An audio player on an entity: one main voice for its clip (play, pause, seek, scheduled play and end)
/// plus any number of one-shots mixed over it. Needs an AudioSystem in the current engine; without one it stays
/// silent and says so once in the log. Every call is for the main thread.
class AudioSource : public Component {
public:
    /// Made by Entity::AddComponent or scene data; defaults: volume 1, pitch 1, no loop, play on awake.
    AudioSource();
    /// Voices were already stopped in OnDisable/OnDestroy.
    ~AudioSource() override;

    /// The clip Play uses; may be null.
    std::shared_ptr<AudioClip> clip() const { return m_clip; }
    /// Replaces the clip; stops the main voice (one-shots go on).
    void SetClip(std::shared_ptr<AudioClip> _clip);

    /// Volume of the main voice and base of every one-shot's volume.
    float volume() const { return m_volume; }
    /// 0..1; applies at once to the main voice and to playing one-shots.
    void SetVolume(float _volume);
    /// Stored pitch (playback is always at 1).
    float pitch() const { return m_pitch; }
    /// Only 1 is supported; other values are kept but play at 1 (logged once).
    void SetPitch(float _pitch);
    /// Whether the main voice starts over at the clip's end.
    bool loop() const { return m_loop; }
    /// Applies to the playing main voice too.
    void SetLoop(bool _loop);
    /// Whether the clip starts each time the source becomes active and enabled.
    bool playOnAwake() const { return m_playOnAwake; }
    /// Takes effect at the next activation.
    void SetPlayOnAwake(bool _play) { m_playOnAwake = _play; }
    /// Whether the source is silenced.
    bool mute() const { return m_mute; }
    /// Silences the main voice and the one-shots while set; they keep advancing.
    void SetMute(bool _mute);

    /// Plays the clip from the position set with SetTime (else the start); resumes when paused.
    /// Does nothing without a usable clip or while the source is not active and enabled.
    void Play();
    /// Plays the clip when the audio clock (AudioSystem::DspTime) reaches `_dspTime`; at once if it has passed.
    void PlayScheduled(double _dspTime);
    /// Stops the main voice and the one-shots; the position goes back to the start.
    void Stop();
    /// Holds the main voice and the one-shots where they are.
    void Pause();
    /// Continues after Pause; does nothing when not paused.
    void UnPause();
    /// Plays `_clip` once over whatever plays, at volume() × `_volumeScale`. Overlapping calls all sound.
    void PlayOneShot(const std::shared_ptr<AudioClip>& _clip, float _volumeScale = 1.f);
    /// Stops the scheduled main voice when the audio clock reaches `_dspTime`. Only applies to a voice started with
    /// PlayScheduled; answers false and changes nothing otherwise.
    bool SetScheduledEndTime(double _dspTime);

    /// True while the main voice plays (also while a scheduled start is pending); false when paused or done.
    bool isPlaying() const;
    /// Play position in seconds of the clip.
    double time() const;
    /// Seeks while playing or paused; otherwise sets where the next Play begins. Clamped to the clip.
    void SetTime(double _seconds);
    /// Play position in samples of the clip.
    std::int64_t timeSamples() const;
    /// As SetTime, in samples of the clip.
    void SetTimeSamples(std::int64_t _samples);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static AudioSystem* System();
    void StartMain(double _dspTime);
    float EffectiveVolume(float _scale) const { return m_mute ? 0.f : m_volume * _scale; }
    void StopAll();
    void PruneOneShots();

    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1.f;
    float m_pitch = 1.f;
    bool m_loop = false;
    bool m_playOnAwake = true;
    bool m_mute = false;

    VoiceHandle m_main;
    bool m_paused = false;
    std::int64_t m_startSample = 0;  // where the next Play begins
    struct OneShot {
        VoiceHandle voice;
        float scale;
    };
    std::vector<OneShot> m_oneShots;
};

}  // namespace engine
