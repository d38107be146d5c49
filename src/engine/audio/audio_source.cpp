/*
 * Translates play, pause, seek and volume calls on a component into calls on voices that the
 * AudioSystem runs. The source holds just handles, one for the main voice and a list for
 * one-shots, and a handle can outlast its voice, so playback queries ask IsActive first. While the
 * main voice is active the position comes from it; otherwise m_startSample holds where the next
 * start begins. Play and PlayScheduled meet in StartMain, and disabling or destroying the
 * component ends in StopAll.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
// Short one-shots play from decoded samples shared by every play; longer ones stream.
constexpr double kDecodedOneShotSeconds = 30.0;
}  // namespace

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

// Looked up on each call, so a source follows whichever engine is current. The warning flag is
// shared by all sources.
AudioSystem* AudioSource::System() {
    Engine* e = Engine::Current();
    AudioSystem* sys = e ? e->GetSystem<AudioSystem>() : nullptr;
    static bool warned = false;
    if (!sys && !warned) {
        warned = true;
        Log::Warning("audio: no audio system in the engine; audio sources play nothing");
    }
    return sys;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> _clip) {
    // Setting the same clip again leaves playback and position untouched. With a different clip
    // the stored position is dropped, as it counted samples of the old one.
    if (_clip == m_clip) return;
    if (m_main.valid()) {
        if (AudioSystem* sys = System()) sys->Stop(m_main);
        m_main = {};
    }
    m_clip = std::move(_clip);
    m_startSample = 0;
    m_paused = false;
}

void AudioSource::SetVolume(float _volume) {
    // The finite test must come first, because clamp lets NaN through. Infinity also becomes 0,
    // not 1.
    m_volume = std::clamp(std::isfinite(_volume) ? _volume : 0.f, 0.f, 1.f);
    AudioSystem* sys = (m_main.valid() || !m_oneShots.empty()) ? System() : nullptr;
    if (!sys) return;
    sys->SetVolume(m_main, EffectiveVolume(1.f));
    // Each one-shot keeps its own scale for this: at volume 0.5, a one-shot started with scale 0.8
    // goes to 0.4.
    for (auto& o : m_oneShots) sys->SetVolume(o.voice, EffectiveVolume(o.scale));
}

void AudioSource::SetPitch(float _pitch) {
    m_pitch = _pitch;
    static bool warned = false;
    if (_pitch != 1.f && !warned) {
        warned = true;
        Log::Warning("audio: pitch other than 1 is not supported; playing at 1");
    }
}

void AudioSource::SetLoop(bool _loop) {
    m_loop = _loop;
    if (m_main.valid())
        if (AudioSystem* sys = System()) sys->SetLoop(m_main, _loop);
}

void AudioSource::SetMute(bool _mute) {
    m_mute = _mute;
    // Sends the unchanged volume through EffectiveVolume again, which gives 0 while muted and the
    // former level afterwards. m_volume itself survives muting.
    SetVolume(m_volume);
}

void AudioSource::Play() {
    if (m_paused) {
        AudioSystem* sys = System();
        // Resuming needs a voice that is still alive. If the source was paused with nothing
        // playing, Play falls through and starts afresh.
        if (sys && sys->IsActive(m_main)) {
            UnPause();
            return;
        }
    }
    // A negative time means "not scheduled" to AudioSystem::Start.
    StartMain(-1.0);
}

// The clamp keeps a negative time from being read as unscheduled, so the voice still accepts
// SetScheduledEndTime.
void AudioSource::PlayScheduled(double _dspTime) { StartMain(std::max(0.0, _dspTime)); }

void AudioSource::StartMain(double _dspTime) {
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: cannot play a disabled audio source on " + entity().name());
        return;
    }
    if (!m_clip) {
        Log::Warning("audio: audio source on " + entity().name() + " has no clip");
        return;
    }
    AudioSystem* sys = System();
    if (!sys) return;
    // The old voice must be stopped before its handle is overwritten below; otherwise it would
    // play on with nothing left to control it.
    if (m_main.valid()) sys->Stop(m_main);
    m_paused = false;
    VoiceParams p;
    p.volume = EffectiveVolume(1.f);
    p.loop = m_loop;
    p.startSample = m_startSample;
    p.startDspTime = _dspTime;
    // A failed clip gives an empty handle: silence, the error was logged at load.
    m_main = sys->Start(*m_clip, p);
    // The stored position serves one start. The next Play begins at 0 unless SetTime is called
    // again.
    m_startSample = 0;
}

// Leaves m_startSample and m_paused to the callers: Stop resets both, while OnDisable keeps a
// position that was set for the next Play.
void AudioSource::StopAll() {
    AudioSystem* sys = (m_main.valid() || !m_oneShots.empty()) ? System() : nullptr;
    if (sys) {
        sys->Stop(m_main);
        for (auto& o : m_oneShots) sys->Stop(o.voice);
    }
    m_main = {};
    m_oneShots.clear();
}

void AudioSource::Stop() {
    StopAll();
    m_startSample = 0;
    m_paused = false;
}

void AudioSource::Pause() {
    if (m_paused) return;
    // The flag is set even with no voice playing, and one-shots started later are then held too.
    m_paused = true;
    if (AudioSystem* sys = (m_main.valid() || !m_oneShots.empty()) ? System() : nullptr) {
        sys->SetPaused(m_main, true);
        for (auto& o : m_oneShots) sys->SetPaused(o.voice, true);
    }
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    if (AudioSystem* sys = (m_main.valid() || !m_oneShots.empty()) ? System() : nullptr) {
        sys->SetPaused(m_main, false);
        for (auto& o : m_oneShots) sys->SetPaused(o.voice, false);
    }
}

void AudioSource::PruneOneShots() {
    AudioSystem* sys = System();
    if (!sys) return;
    // Finished one-shots are dropped when the next one starts, so until then the list can hold
    // handles of ended voices.
    std::erase_if(m_oneShots, [sys](const OneShot& _o) { return !sys->IsActive(_o.voice); });
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& _clip, float _volumeScale) {
    if (!_clip) {
        Log::Warning("audio: PlayOneShot without a clip on " + entity().name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: cannot play a disabled audio source on " + entity().name());
        return;
    }
    if (!_clip->loaded()) return;
    AudioSystem* sys = System();
    if (!sys) return;
    PruneOneShots();
    // The scale has no upper limit: volume 0.5 with scale 2 plays at 1. Negative and non-finite
    // scales give silence.
    const float scale = std::isfinite(_volumeScale) ? std::max(0.f, _volumeScale) : 0.f;
    VoiceParams p;
    p.volume = EffectiveVolume(scale);
    p.decoded = _clip->length() <= kDecodedOneShotSeconds;
    VoiceHandle v = sys->Start(*_clip, p);
    if (!v.valid()) return;
    if (m_paused) sys->SetPaused(v, true);
    m_oneShots.push_back(OneShot{std::move(v), scale});
}

bool AudioSource::SetScheduledEndTime(double _dspTime) {
    AudioSystem* sys = m_main.valid() ? System() : nullptr;
    return sys && sys->SetScheduledEnd(m_main, _dspTime);
}

bool AudioSource::isPlaying() const {
    if (m_paused || !m_main.valid()) return false;
    AudioSystem* sys = System();
    return sys && sys->IsActive(m_main);
}

std::int64_t AudioSource::timeSamples() const {
    if (m_main.valid()) {
        AudioSystem* sys = System();
        if (sys && sys->IsActive(m_main)) return static_cast<std::int64_t>(std::floor(sys->PositionSamples(m_main)));
    }
    // After a voice has ended this answers the stored position, which StartMain set back to 0.
    return m_startSample;
}

double AudioSource::time() const {
    if (!m_clip || m_clip->frequency() <= 0) return 0.0;
    if (m_main.valid()) {
        AudioSystem* sys = System();
        if (sys && sys->IsActive(m_main)) return sys->PositionSamples(m_main) / m_clip->frequency();
    }
    return static_cast<double>(m_startSample) / m_clip->frequency();
}

void AudioSource::SetTime(double _seconds) {
    if (!m_clip || m_clip->frequency() <= 0 || !std::isfinite(_seconds)) return;
    // Rounds to the nearest sample: 1.5 s at 44,100 Hz is sample 66,150.
    SetTimeSamples(std::llround(std::max(0.0, _seconds) * m_clip->frequency()));
}

void AudioSource::SetTimeSamples(std::int64_t _samples) {
    if (!m_clip) return;
    const std::int64_t s = std::clamp<std::int64_t>(_samples, 0, m_clip->samples());
    if (m_main.valid()) {
        AudioSystem* sys = System();
        // A paused voice is still active, so it is moved directly. Without an active voice the
        // position waits in m_startSample for the next start.
        if (sys && sys->IsActive(m_main)) {
            sys->Seek(m_main, s);
            return;
        }
    }
    m_startSample = s;
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
    StopAll();
    // Cleared so that one-shots played after the source is enabled again are not held.
    m_paused = false;
}

void AudioSource::OnDestroy() { StopAll(); }

}  // namespace engine
