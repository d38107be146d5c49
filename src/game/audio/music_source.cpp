/*
 * Runs one theme's playback as routines that advance a step each frame: starting, looping, fading
 * and ramping the volume. The routines meet only in the shared source, whose m_Ready lets a start
 * or fade-in begin and whose m_Stop ends them. Each holds its own shared pointer, so the source
 * and its theme survive the waits, while the player can vanish between frames and is looked up
 * again after each one.
 */
#include "game/audio/music_source.hpp"

#include <algorithm>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace ozla {

namespace {

float Lerp(float _a, float _b, double _t) {
    const float t = static_cast<float>(std::clamp(_t, 0.0, 1.0));
    return _a + (_b - _a) * t;
}

double Clock(bool _useTimeScale) { return _useTimeScale ? engine::Time::time() : engine::Time::unscaledTime(); }

// A zero or negative length never divides: such a fade finishes on its first step.
double Rate(float _time) { return _time > 0.f ? 1.0 / _time : 0.0; }

}  // namespace

float MusicSource::Volume() const {
    const engine::AudioSource* p = m_AudioSource.get();
    return p ? p->volume() : 0.f;
}

double MusicSource::Time() const {
    const engine::AudioSource* p = m_AudioSource.get();
    return p ? p->time() : 0.0;
}

void MusicSource::End() {
    m_Stop = true;
    if (engine::AudioSource* p = m_AudioSource.get()) {
        p->Stop();
        engine::Destroy(p);
    }
}

engine::Routine MusicSource::StartMusic(std::shared_ptr<MusicSource> _source, engine::Behaviour* _runner) {
    _source->m_Stop = false;
    while (!_source->m_Ready && !_source->m_Stop) co_await engine::NextFrame{};
    // The wait also ends on m_Stop, so a source ended before its player was attached leaves here
    // without playing.
    if (!_source->m_Ready) co_return;
    engine::AudioSource* player = _source->m_AudioSource.get();
    const Theme& theme = *_source->m_Theme;
    if (!player || !theme.clip) co_return;
    const bool marks = theme.MarksValid();
    if (!marks) engine::Log::Error("music: theme '" + theme.m_ClipPath + "' has start or loop marks outside its mark list; it plays from 0 without looping");
    player->SetClip(theme.clip);
    player->SetTime(theme.PointAt(theme.m_pointToStart));
    // Only a scheduled voice honours an end time, so on this fresh player the request changes nothing;
    // the loop routine does the looping.
    player->SetScheduledEndTime(static_cast<double>(theme.PointAt(theme.m_pointToGo)));
    player->Play();
    // Looping needs its marks as real positions, so a theme with invalid marks plays through once,
    // as does any theme without a runner.
    if (_source->m_Loop && marks && _runner) _runner->StartRoutine(LoopCoroutine(_source));
}

engine::Routine MusicSource::LoopCoroutine(std::shared_ptr<MusicSource> _source) {
    const Theme& theme = *_source->m_Theme;
    const double loopEnd = theme.PointAt(theme.m_pointToLoop);
    const double loopBack = theme.PointAt(theme.m_pointToGo);
    while (!_source->m_Stop) {
        engine::AudioSource* player = _source->m_AudioSource.get();
        if (!player) co_return;
        // The check runs once a frame, so the position can overshoot: with a loop end of 60 s and
        // a loop-back mark of 12 s, a frame that finds 60.02 jumps to 12, not 12.02.
        if (player->time() >= loopEnd) player->SetTime(loopBack);
        co_await engine::NextFrame{};
    }
}

engine::Routine MusicSource::FadeOutCoroutine(std::shared_ptr<MusicSource> _source, float _time, bool _discard, bool _useTimeScale) {
    const double start = Clock(_useTimeScale);
    const double end = start + _time;
    // Starting from the volume heard now keeps a fade begun during another ramp from jumping.
    const float initial = _source->Volume();
    const double k = Rate(_time);
    while (true) {
        const double now = Clock(_useTimeScale);
        if (now >= end || _source->m_Stop) {
            // A source that was stopped during the fade is not ended a second time.
            if (_discard && !_source->m_Stop) _source->End();
            co_return;
        }
        // From 0.8 over 2 s, k is 0.5; after 0.5 s the factor is 0.25 and the volume 0.6.
        if (engine::AudioSource* player = _source->m_AudioSource.get()) player->SetVolume(Lerp(initial, 0.f, (now - start) * k));
        co_await engine::NextFrame{};
    }
}

engine::Routine MusicSource::FadeInCoroutine(std::shared_ptr<MusicSource> _source, float _time, bool _useTimeScale) {
    while (!_source->m_Ready && !_source->m_Stop) co_await engine::NextFrame{};
    // Read only after the wait, so time spent waiting for the player is not taken off the fade.
    const double start = Clock(_useTimeScale);
    const double end = start + _time;
    // Must be read before the first step, which writes 0 and would lose the target.
    const float target = _source->Volume();
    const double k = Rate(_time);
    while (true) {
        const double now = Clock(_useTimeScale);
        if (now >= end || _source->m_Stop) co_return;
        if (engine::AudioSource* player = _source->m_AudioSource.get()) player->SetVolume(Lerp(0.f, target, (now - start) * k));
        co_await engine::NextFrame{};
    }
}

engine::Routine MusicSource::ChangeVolume(std::shared_ptr<MusicSource> _source, float _target, float _time) {
    if (!_source->m_AudioSource) co_return;
    if (!(_time > 0.f)) {
        _source->m_AudioSource->SetVolume(_target);
        co_return;
    }
    const double start = engine::Time::time();
    const double end = start + _time;
    const float initial = _source->Volume();
    const double k = Rate(_time);
    while (true) {
        engine::AudioSource* player = _source->m_AudioSource.get();
        const double now = engine::Time::time();
        if (now >= end || _source->m_Stop) {
            // The last ramp step falls short of the end, so the exact target is written here.
            if (player) player->SetVolume(_target);
            co_return;
        }
        if (player) player->SetVolume(Lerp(initial, _target, (now - start) * k));
        co_await engine::NextFrame{};
    }
}

}  // namespace ozla
