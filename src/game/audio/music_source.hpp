#pragma once
#include <memory>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/audio/music_event.hpp"

namespace engine {
class AudioSource;
class Behaviour;
}  // namespace engine

namespace ozla {

/// One started theme and the audio player it plays through. The manager owns it while it is current; its routines
/// hold it (shared) while they run, so a source that is no longer current can still finish its fade.
class MusicSource {
public:
    /// The theme as the manager's table holds it (identity matters: callers compare themes by object).
    std::shared_ptr<Theme> m_Theme;
    /// The player added to the manager's entity for this theme; null once destroyed.
    engine::Ref<engine::AudioSource> m_AudioSource;
    bool m_Loop = false;
    /// Set once the player is attached.
    bool m_Ready = false;
    /// Set when the source is ended; every routine of the source stops at its next step.
    bool m_Stop = false;

    /// The player's volume now, or 0 without a player.
    float Volume() const;
    /// The play position in seconds, or 0 without a player.
    double Time() const;

    /// Stops the source: every routine ends at its next step; the player is stopped and destroyed.
    void End();

    /// Waits until the source is ready, then plays the theme from its start mark; starts the loop routine on
    /// `_runner` when the source loops. `_runner` must outlive the routine (the routine runs on it).
    static engine::Routine StartMusic(std::shared_ptr<MusicSource> _source, engine::Behaviour* _runner);
    /// Each frame: once the position reaches the loop end, jump back to the loop-back mark.
    static engine::Routine LoopCoroutine(std::shared_ptr<MusicSource> _source);
    /// Fades to silence over `_time` seconds (game time when `_useTimeScale`); ends the source at the end when `_discard`.
    static engine::Routine FadeOutCoroutine(std::shared_ptr<MusicSource> _source, float _time, bool _discard, bool _useTimeScale);
    /// Fades from silence up to the volume the player has when the fade begins.
    static engine::Routine FadeInCoroutine(std::shared_ptr<MusicSource> _source, float _time, bool _useTimeScale);
    /// Ramps the volume to `_target` over `_time` seconds of game time (0: at once).
    static engine::Routine ChangeVolume(std::shared_ptr<MusicSource> _source, float _target, float _time);
};

}  // namespace ozla
