#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace ozla {

/// What a queued music request does when the manager carries it out.
enum class MusicEventTypes : int {
    FADE_OUT = 0,
    FADE_IN = 1,
    PLAY = 2,
    STOP = 3,
    ADD_LAYER = 4,
    REMOVE_LAYER = 5,
    WAIT = 6,
    CHANGE = 7,
    VOLUME_MODIFICATION = 8,
};

/// One theme: a clip and its time marks (start, loop-back target, loop end and the musical change points).
struct Theme {
    /// Filled by the loader; empty until the clip has arrived.
    std::shared_ptr<engine::AudioClip> clip;
    /// File name without extension, under the music folder.
    std::string m_ClipPath;
    /// Index into m_Points where playback begins.
    int m_pointToStart = 0;
    /// Index into m_Points of the loop-back target.
    int m_pointToGo = 0;
    /// Index into m_Points of the loop end.
    int m_pointToLoop = 0;
    /// Marks in seconds from the start of the clip.
    std::vector<float> m_Points;

    /// True when `_index` addresses a mark.
    bool HasPoint(int _index) const { return _index >= 0 && static_cast<std::size_t>(_index) < m_Points.size(); }
    /// The mark at `_index`, or 0 when there is none.
    float PointAt(int _index) const { return HasPoint(_index) ? m_Points[static_cast<std::size_t>(_index)] : 0.f; }
    /// True when the start, loop-back and loop-end indices all address marks.
    bool MarksValid() const { return HasPoint(m_pointToStart) && HasPoint(m_pointToGo) && HasPoint(m_pointToLoop); }
};

/// A theme under the name every request uses.
struct ThemeDictEntry {
    std::string key;
    Theme theme;
};

/// A queued music request.
class MusicEvent {
public:
    virtual ~MusicEvent() = default;

    MusicEventTypes m_Type = MusicEventTypes::PLAY;
    /// Theme name; empty when the type needs none.
    std::string m_Theme;
    bool m_Loop = false;
    /// Fade, wait or ramp length in seconds.
    float m_Time = 0.f;
    /// Volume of a started theme or target of a ramp, 0..1.
    float m_Volume = 0.f;
    /// Fades run on game time when set, on real time otherwise.
    bool m_UseTimeScale = true;
};

/// A fade: for a fade-out, discard the player at the end; for a fade-in, start the event's theme first.
class MusicEventFadeInOut : public MusicEvent {
public:
    bool m_StartStop = false;
};

/// A switch to another theme at the next musical point of the playing one.
class MusicEventChange : public MusicEventFadeInOut {
public:
    /// Indices into the playing theme's marks that may serve as the change point; absent: all of them.
    std::optional<std::vector<int>> m_PointTheme1;
    /// Its first element is the index into the new theme's marks where the new theme starts.
    std::vector<int> m_PointTheme2;
};

}  // namespace ozla
