#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "game/audio/music_event.hpp"
#include "game/audio/music_source.hpp"

namespace engine {
class AudioClip;
}

namespace ozla {

/// Plays the game's music, one theme at a time, from a table of named themes with loop and change marks.
/// Every request is queued as a music event and carried out in order, a frame at a time, once every clip has
/// loaded. Shared instance (sharedInstance); persists across scene loads; a second copy removes its entity.
class MusicManager : public engine::Behaviour {
public:
    using MusicEvent = ozla::MusicEvent;
    using MusicEventFadeInOut = ozla::MusicEventFadeInOut;
    using MusicEventChange = ozla::MusicEventChange;

    static constexpr const char* AUDIO_FORMAT = ".ogg";
    static MusicManager* sharedInstance;

    /// True once every listed clip has been dealt with (loaded, or failed and logged). The loading screen waits for it.
    bool m_Loaded = false;
    /// The music volume setting: the volume of every theme the controller starts; overwritten by every volume change.
    float m_InitVolume = 0.7f;
    /// Themes to load (scene data); emptied once loading completes.
    std::vector<ThemeDictEntry> m_ThemesList;
    /// Loaded themes by key.
    std::unordered_map<std::string, std::shared_ptr<Theme>> m_Themes;
    std::deque<std::unique_ptr<MusicEvent>> m_MusicEventsQueue;
    /// The theme the next fade, change or volume ramp acts on.
    std::shared_ptr<MusicSource> m_CurrentMusicSource;
    /// True while a WAIT holds the queue.
    bool m_Wait = false;
    bool m_Muted = false;
    float m_VolumeBeforeMuted = 0.f;

    /// Queues a request. FADE_OUT and FADE_IN make a fade event carrying `_StartStop`; other types drop it.
    void AddEvent(MusicEventTypes m_Type, const std::string& _Theme, bool _Loop, float _Time, float _Volume, bool _StartStop,
                  bool _UseTimeScale);
    /// As the short form; CHANGE also gets its marks: `_PointTheme2[0]` is where the new theme starts, `_PointTheme1`
    /// lists the playing theme's marks that may serve as the change point (absent: all).
    void AddEvent(MusicEventTypes m_Type, const std::string& _Theme, bool _Loop, float _Time, float _Volume, bool _StartStop,
                  const std::vector<int>& _PointTheme2, const std::optional<std::vector<int>>& _PointTheme1, bool _UseTimeScale);

    /// Stores the volume setting and ramps the current theme to it over `_Time` seconds of game time (0: at once).
    void ChangeVolume(float _NewVolume, float _Time);

    bool Mute() const { return m_Muted; }
    /// Muting remembers the playing volume (the setting when nothing plays) and silences; unmuting restores it.
    void SetMute(bool _mute);
    /// Whether a theme is current; forgets a current theme whose player has been destroyed.
    bool isPlaying();
    /// The current theme, or null when none is current.
    Theme* actualTheme() const;
    /// The loaded theme of that key, or null (logged).
    Theme* GetTheme(const std::string& _name) const;
    /// Plays a clip once over the current theme, at the music volume. Nothing without a clip or a current theme.
    void PlaySound(const std::shared_ptr<engine::AudioClip>& _audioClip);
    /// The music folder: the asset folder base followed by "Audio/Music/".
    static std::string path();

    /// The next moment of the source's position at which a change may happen, over the given candidate marks
    /// (absent: all). Without a candidate: the loop-back mark on a looping source, else the clip's end.
    static float GetNextTime(const MusicSource& _MusicSource, const std::optional<std::vector<int>>& _PointsIndexs);

    /// Carries out one event; false when it was dropped with an error.
    bool DoEvent(MusicEvent& _event);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LoadMusic();
    engine::Routine LoadMusicClipCoroutine(std::size_t _index, unsigned _generation);
    void OnClipSettled();
    void OnAllLoaded();

    bool StartMusic(const MusicEvent& _event);
    void StartMusicSource(const MusicEvent& _event, std::shared_ptr<Theme> _theme);
    void EndMusic();
    void FadeOut(const MusicEvent& _event);
    bool FadeIn(const MusicEvent& _event);
    engine::Routine ChangeCoroutine(std::unique_ptr<MusicEventChange> _event);
    engine::Routine WaitCoroutine(float _time);
    std::shared_ptr<Theme> FindTheme(const std::string& _name) const;

    std::size_t m_clipsSettled = 0;
    unsigned m_loadGeneration = 0;
};

}  // namespace ozla
