/*
 * Runs the mixer behind an SDL device or a null sink and gives the main thread handles to steer
 * voices with. Calls on a handle become numbered commands in m_queue; MixInto takes them over,
 * applies them, then mixes or advances one block and publishes the clock. It runs on the device's
 * audio thread, or on the caller's thread with the null sink. Results come back through atomics in
 * each voice's status, and retired voices travel back to be destroyed in CollectRetired.
 * OnFrameEnd has to run every frame, since it moves the null sink's time and does that collecting.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/core/block_pool.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

using audio_detail::Mixer;
using audio_detail::MixerCommand;

namespace {

// Shared by all systems in the process, so their voices do not get equal ids. Start skips 0 when
// the counter wraps.
std::atomic<std::uint32_t> g_nextVoiceId{1};

// 512 frames is about 10 ms at 48 kHz: short enough for effects to feel immediate.
constexpr int kDeviceBufferFrames = 512;

// The input is interleaved stereo whatever the output is. Any count other than 2 is written as
// mono, which works because Create admits just 1 and 2.
void WriteChannels(const float* _stereo, float* _out, int _frames, int _channels, bool _clamp) {
    if (_channels == 2) {
        if (!_clamp) {
            std::memcpy(_out, _stereo, sizeof(float) * 2 * static_cast<std::size_t>(_frames));
            return;
        }
        for (int i = 0; i < 2 * _frames; ++i) _out[i] = std::clamp(_stereo[i], -1.f, 1.f);
        return;
    }
    for (int i = 0; i < _frames; ++i) {
        // Averaging keeps the mono result within the range of the two inputs: left 1.0 and right
        // 0.0 give 0.5.
        const float m = 0.5f * (_stereo[2 * i] + _stereo[2 * i + 1]);
        _out[i] = _clamp ? std::clamp(m, -1.f, 1.f) : m;
    }
}

}  // namespace

std::unique_ptr<AudioSystem> AudioSystem::Create(AudioSettings _settings) {
    // Unsupported values are replaced before the constructor runs, because the mixer is built with
    // the rate it finds there.
    if (_settings.sampleRate < 8000 || _settings.sampleRate > 192000) {
        Log::Warning("audio: sample rate " + std::to_string(_settings.sampleRate) + " not supported, using 48000");
        _settings.sampleRate = 48000;
    }
    if (_settings.channels != 1 && _settings.channels != 2) {
        Log::Warning("audio: " + std::to_string(_settings.channels) + " channels not supported, using stereo");
        _settings.channels = 2;
    }
    std::unique_ptr<AudioSystem> sys(new AudioSystem(_settings));
    // The sink setting also tells the other methods which thread drives the mixer, so it has to
    // change when the device does not open.
    if (_settings.sink == AudioSettings::Device && !sys->OpenDevice()) sys->m_settings.sink = AudioSettings::Null;
    return sys;
}

double AudioSystem::CurrentDspTime() {
    Engine* e = Engine::Current();
    AudioSystem* sys = e ? e->GetSystem<AudioSystem>() : nullptr;
    return sys ? sys->DspTime() : 0.0;
}

AudioSystem::AudioSystem(AudioSettings _settings)
    : m_settings(_settings), m_mixer(std::make_unique<Mixer>(_settings.sampleRate)) {
    // m_queue and m_taking trade places in MixInto, so both get room ahead. Up to 256 entries,
    // neither side has to allocate while it holds the lock.
    m_queue.reserve(256);
    m_taking.reserve(256);
    m_retired.reserve(256);
    // Two floats per frame for the largest block. Everyone who calls MixInto must split longer
    // runs into blocks of at most kMaxBlock frames.
    m_stereo.resize(static_cast<std::size_t>(Mixer::kMaxBlock) * 2);
    m_discard.resize(static_cast<std::size_t>(Mixer::kMaxBlock) * 2);
}

AudioSystem::~AudioSystem() {
    // Closing waits for a running callback, so the mixer is ours alone afterwards.
    if (m_device) SDL_CloseAudioDevice(m_device);
    // Undoes just our own initialization; SDL counts these per subsystem, so other users of its
    // audio keep theirs.
    if (m_sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio device (") + SDL_GetError() + "), using the null sink");
        return false;
    }
    m_sdlAudioInit = true;
    SDL_AudioSpec want{};
    want.freq = m_settings.sampleRate;
    // Floats in the machine's byte order, which is what lets the callback write to SDL's buffer as
    // a float array.
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(m_settings.channels);
    want.samples = kDeviceBufferFrames;
    want.callback = &AudioSystem::DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the mixer's rate stays ours.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_device) {
        Log::Warning(std::string("audio: cannot open the audio device (") + SDL_GetError() + "), using the null sink");
        // Gives the subsystem back at once and clears the flag, so the destructor does not release
        // it a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_sdlAudioInit = false;
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("audio: device open (" + std::string(driver ? driver : "?") + ", " + std::to_string(m_settings.sampleRate) + " Hz, " +
              std::to_string(m_settings.channels) + " ch)");
    // SDL opens a device paused; the callback starts running from here, so everything it uses must
    // be ready by now.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void AudioSystem::DeviceCallback(void* _user, unsigned char* _stream, int _len) {
    auto* self = static_cast<AudioSystem*>(_user);
    const int channels = self->m_settings.channels;
    // SDL passes bytes: 4,096 bytes of stereo floats are 512 frames. A buffer above kMaxBlock
    // frames is mixed in several rounds.
    int frames = _len / static_cast<int>(sizeof(float) * static_cast<std::size_t>(channels));
    float* out = reinterpret_cast<float*>(_stream);
    while (frames > 0) {
        const int n = std::min(frames, Mixer::kMaxBlock);
        self->MixInto(self->m_stereo.data(), n, true);
        WriteChannels(self->m_stereo.data(), out, n, channels, true);
        out += n * channels;
        frames -= n;
    }
}

double AudioSystem::DspTime() const { return static_cast<double>(DspSamples()) / m_settings.sampleRate; }

void AudioSystem::SetMasterVolume(float _volume) { m_master.store(std::max(0.f, _volume), std::memory_order_relaxed); }

// Uses m_mixer and m_taking without a lock, so a single thread may run it: SDL's with a device,
// the caller's with the null sink.
void AudioSystem::MixInto(float* _out, int _frames, bool _realtime) {
    {
        std::unique_lock<std::mutex> lock(m_queueMutex, std::defer_lock);
        if (_realtime) (void)lock.try_lock();
        else lock.lock();
        // The audio thread never waits: if the main thread holds the queue, the commands go in next block.
        if (lock.owns_lock()) {
            // m_taking was emptied at the end of the previous block, so the main thread gets back
            // an empty vector that still has its room.
            m_taking.swap(m_queue);
            // Voices are handed over rather than destroyed here, because freeing memory could hold
            // up the audio thread. If the lock was not obtained, they wait in the mixer for a
            // later block.
            for (auto& v : m_mixer->retired()) m_retired.push_back(std::move(v));
            m_mixer->retired().clear();
        }
    }
    // Applied after the lock is released, so the main thread can submit more meanwhile. The order
    // of submission is kept.
    for (auto& c : m_taking) m_mixer->Apply(std::move(c));
    m_taking.clear();
    m_mixer->SetMasterVolume(m_master.load(std::memory_order_relaxed));
    // Without an output buffer the voices move on in time but no samples are produced.
    if (_out) m_mixer->Mix(_out, _frames);
    else m_mixer->Advance(_frames);
    m_clock.store(m_mixer->clock(), std::memory_order_release);
    m_activeVoices.store(static_cast<int>(m_mixer->voiceCount()), std::memory_order_relaxed);
}

void AudioSystem::Submit(MixerCommand&& _command) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // The lock covers one push, which keeps the time short in which the audio thread's try_lock
    // can fail.
    m_queue.push_back(std::move(_command));
}

void AudioSystem::CollectRetired() {
    // Kept between frames, so collecting reuses its room.
    std::vector<std::unique_ptr<audio_detail::Voice>>& dead = m_dead;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        for (auto& v : m_retired) dead.push_back(std::move(v));
        m_retired.clear();
    }
    // With the null sink the mixer runs on this same thread, so voices retired by the latest block
    // can be taken straight from it. With a device the audio thread owns that list, and only
    // m_retired may be read.
    if (m_settings.sink == AudioSettings::Null) {
        for (auto& v : m_mixer->retired()) dead.push_back(std::move(v));
        m_mixer->retired().clear();
    }
    for (const auto& v : dead)
        if (v->status->decodeError.load(std::memory_order_relaxed)) {
            // A voice does not keep its clip alive, so the name may be gone by the time the error
            // is logged.
            const auto clip = v->clip.lock();
            Log::Warning("audio: decode error while playing " + (clip ? clip->name() : std::string("a clip since unloaded")));
        }
    // The voices are destroyed here, outside the lock, so the audio thread is not kept from the
    // queue meanwhile.
    dead.clear();
}

void AudioSystem::OnFrameEnd() {
    if (m_settings.sink == AudioSettings::Null) {
        // The fraction of a frame is carried over so the clock does not fall behind. At 44,100 Hz
        // and 144 updates a second, each update is worth 306.25 frames: three advance 306 and the
        // fourth 307.
        const double want = static_cast<double>(Time::unscaledDeltaTime()) * m_settings.sampleRate + m_nullCarry;
        const auto frames = static_cast<std::int64_t>(std::floor(want));
        m_nullCarry = want - static_cast<double>(frames);
        AdvanceNull(frames);
    }
    CollectRetired();
}

void AudioSystem::AdvanceNull(std::int64_t _frames) {
    // Nobody hears the null sink: unless asked to mix anyway, voices only advance.
    float* out = m_settings.nullMixes ? m_discard.data() : nullptr;
    while (_frames > 0) {
        // The minimum is taken in 64 bits, so a very large frame count is reduced before it is
        // narrowed to int.
        const int n = static_cast<int>(std::min<std::int64_t>(_frames, Mixer::kMaxBlock));
        MixInto(out, n, false);
        _frames -= n;
    }
}

bool AudioSystem::AdvanceForTest(std::int64_t _frames) {
    // With a device open, the audio thread drives the mixer, and advancing it from here as well
    // would race with it.
    if (m_settings.sink != AudioSettings::Null) return false;
    AdvanceNull(_frames);
    CollectRetired();
    return true;
}

bool AudioSystem::MixForTest(float* _out, int _frames) {
    if (m_settings.sink != AudioSettings::Null) {
        // The buffer is filled with silence even on refusal, so the caller does not read
        // uninitialized samples.
        std::fill(_out, _out + static_cast<std::ptrdiff_t>(_frames) * m_settings.channels, 0.f);
        Log::Warning("audio: MixForTest needs the null sink");
        return false;
    }
    while (_frames > 0) {
        const int n = std::min(_frames, Mixer::kMaxBlock);
        // Mixes for real whatever nullMixes says. The samples are written out unclamped, so peaks
        // above 1 stay visible to a test.
        MixInto(m_stereo.data(), n, false);
        WriteChannels(m_stereo.data(), _out, n, m_settings.channels, false);
        _out += n * m_settings.channels;
        _frames -= n;
    }
    CollectRetired();
    return true;
}

// ---- Voices --------------------------------------------------------------------------------------------

VoiceHandle AudioSystem::Start(const AudioClip& _clip, const VoiceParams& _params) {
    // Returned as it is, an empty handle, when the clip is not loaded or no source can be opened.
    VoiceHandle h;
    if (!_clip.loaded()) return h;
    std::unique_ptr<audio_detail::FrameSource> source;
    if (silent()) {
        // Nobody listens: the voice needs only the rate and length the real source would have; the source
        // itself opens only if the voice is ever mixed (a test mixing on the null sink).
        std::shared_ptr<const AudioClip> clip = _clip.shared_from_this();
        const int outRate = m_settings.sampleRate;
        // Must agree with what the real source would report: decoded voices run at the output
        // rate, streamed ones at the clip's own.
        const int rate = _params.decoded && clip->frequency() != outRate ? outRate : clip->frequency();
        const std::int64_t length = _params.decoded ? clip->DecodedFramesAt(outRate) : clip->SourceFrames();
        // The rate and length were read into locals first, because clip is moved away among these
        // arguments.
        source = std::make_unique<audio_detail::LazySource>(rate, length, std::move(clip), outRate, _params.decoded);
    } else if (_params.decoded) {
        // Converted to the output rate once per clip, so the voice only copies.
        if (auto pcm = _clip.DecodedPcmAt(m_settings.sampleRate)) source = std::make_unique<audio_detail::PcmSource>(std::move(pcm));
    }
    // Also reached when a decoded play got no samples; the voice then tries to stream the clip
    // instead.
    if (!source) source = _clip.OpenSource();
    if (!source) {
        Log::Error("audio: cannot play " + _clip.name());
        return h;
    }
    h.m_id = g_nextVoiceId.fetch_add(1, std::memory_order_relaxed);
    if (h.m_id == 0) h.m_id = g_nextVoiceId.fetch_add(1, std::memory_order_relaxed);
    h.m_clipRate = _clip.frequency();
    h.m_clipSamples = _clip.samples();
    // Positions are in the clip's samples; a source converted ahead of time counts in its own.
    h.m_sourceScale = static_cast<double>(_clip.frequency()) / static_cast<double>(source->rate());
    // Handle and voice share the status, so a handle can still be asked after its voice has been
    // destroyed.
    h.m_status = std::allocate_shared<audio_detail::VoiceStatus>(BlockPoolAllocator<audio_detail::VoiceStatus>{});
    auto voice = std::make_unique<audio_detail::Voice>(h.m_id, std::move(source), m_settings.sampleRate, h.m_status, _clip.weak_from_this());
    const std::int64_t start = std::clamp<std::int64_t>(_params.startSample, 0, h.m_clipSamples);
    // The mixer does not know the voice yet, so it can be moved directly, without a command.
    if (start > 0) voice->Seek(h.ToSourceFrame(start));
    h.m_status->position.store(static_cast<double>(start), std::memory_order_relaxed);
    voice->volume = std::max(0.f, _params.volume);
    voice->loop = _params.loop;
    if (_params.startDspTime >= 0.0) {
        // The time becomes a frame on the mixer's clock: 2.5 s at 48,000 Hz is frame 120,000. A
        // negative time skips this and leaves the voice unscheduled.
        voice->startAt = std::llround(_params.startDspTime * m_settings.sampleRate);
        h.m_scheduled = true;
    }
    MixerCommand c;
    c.kind = MixerCommand::Kind::Start;
    c.seq = ++h.m_seq;
    // Ownership goes to the command here, so all settings on the voice have to be made above this
    // line.
    c.newVoice = std::move(voice);
    Submit(std::move(c));
    return h;
}

void AudioSystem::Command(VoiceHandle& _voice, int _kind, std::int64_t _frame, float _value, bool _flag) {
    // Commands on an empty handle are dropped here, which lets callers such as AudioSource pass a
    // main voice that was not started.
    if (!_voice.valid()) return;
    MixerCommand c;
    c.kind = static_cast<MixerCommand::Kind>(_kind);
    c.voice = _voice.m_id;
    // Numbers rise per handle, starting with the Start command. The voice's status reports how far
    // they have been applied.
    c.seq = ++_voice.m_seq;
    c.frame = _frame;
    c.value = _value;
    c.flag = _flag;
    Submit(std::move(c));
}

void AudioSystem::Stop(VoiceHandle& _voice) {
    if (!_voice.valid() || _voice.m_stopped) return;
    Command(_voice, static_cast<int>(MixerCommand::Kind::Stop), 0, 0.f, false);
    // Set at once, so IsActive answers false before the mixer has seen the command, and a second
    // Stop sends nothing.
    _voice.m_stopped = true;
}

void AudioSystem::SetPaused(VoiceHandle& _voice, bool _paused) {
    Command(_voice, static_cast<int>(_paused ? MixerCommand::Kind::Pause : MixerCommand::Kind::Resume), 0, 0.f, false);
}

void AudioSystem::Seek(VoiceHandle& _voice, std::int64_t _sample) {
    if (!_voice.valid()) return;
    const std::int64_t s = std::clamp<std::int64_t>(_sample, 0, _voice.m_clipSamples);
    Command(_voice, static_cast<int>(MixerCommand::Kind::Seek), _voice.ToSourceFrame(s), 0.f, false);
    // Must follow Command, which has just given the seek its number. If the seek is number 5,
    // PositionSamples answers the target until appliedSeq reaches 5.
    _voice.m_seekSeq = _voice.m_seq;
    // Kept in the clip's own samples, not source frames, because PositionSamples returns it
    // without scaling.
    _voice.m_seekTarget = static_cast<double>(s);
}

void AudioSystem::SetVolume(VoiceHandle& _voice, float _volume) {
    Command(_voice, static_cast<int>(MixerCommand::Kind::Volume), 0, std::max(0.f, _volume), false);
}

void AudioSystem::SetLoop(VoiceHandle& _voice, bool _loop) {
    Command(_voice, static_cast<int>(MixerCommand::Kind::Loop), 0, 0.f, _loop);
}

bool AudioSystem::SetScheduledEnd(VoiceHandle& _voice, double _dspTime) {
    if (!_voice.valid() || !_voice.m_scheduled) return false;
    // The same conversion as for the start, so both lie on one clock: an end at 3 s and 48,000 Hz
    // is frame 144,000.
    const auto frame = std::llround(std::max(0.0, _dspTime) * m_settings.sampleRate);
    Command(_voice, static_cast<int>(MixerCommand::Kind::EndAt), frame, 0.f, false);
    return true;
}

bool AudioSystem::IsActive(const VoiceHandle& _voice) const {
    // True from Start on, even before the mixer has taken the voice over, so voices waiting for a
    // scheduled start count as active.
    return _voice.valid() && !_voice.m_stopped && !_voice.m_status->ended.load(std::memory_order_acquire);
}

double AudioSystem::PositionSamples(const VoiceHandle& _voice) const {
    if (!_voice.valid()) return 0.0;
    // Sequence numbers only grow, so "applied before the seek" means the mixer has not seen it yet.
    if (_voice.m_status->appliedSeq.load(std::memory_order_acquire) < _voice.m_seekSeq) return _voice.m_seekTarget;
    // Read after appliedSeq on purpose: in the other order, a position from before the seek could
    // be paired with a number saying it was applied. The result is scaled to clip samples: for a
    // 44,100 Hz clip converted to 48,000 Hz the scale is 0.91875, so source frame 48,000 is sample
    // 44,100.
    const double position = _voice.m_status->position.load(std::memory_order_relaxed);
    // The converted clip's last frame may reach a little past the clip's own end.
    return _voice.m_sourceScale == 1.0 ? position : std::min(position * _voice.m_sourceScale, static_cast<double>(_voice.m_clipSamples));
}

}  // namespace engine
