/*
 * Plays the game's music from a queue of requests. LoadMusic fills the theme table with one
 * routine per clip, and m_Loaded opens the queue once every entry has settled. From then on Update
 * takes requests in order and DoEvent carries them out on m_CurrentMusicSource, mostly by starting
 * routines that fade, switch or wait over several frames. Those routines hold the source through a
 * shared pointer, so they can finish with an old one after the manager has moved on. ChangeVolume,
 * SetMute and PlaySound skip the queue and act at once.
 */
#include "game/audio/music_manager.hpp"

#include <unordered_set>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/trace_log.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/support/our_maths.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

MusicManager* MusicManager::sharedInstance = nullptr;

void MusicManager::Awake() {
    ClaimSharedInstance(sharedInstance, *this);
}

// Only the shared instance loads themes. The volume is applied after the settings store has been
// asked, so the player's setting wins over the registered m_InitVolume; with no source playing,
// ChangeVolume just stores the value.
void MusicManager::Start() {
    // The queue already exists from construction, so requests made before this point are kept.
    if (sharedInstance == this) {
        m_Loaded = false;
        LoadMusic();
    }
    m_Wait = false;
    AutoSaveController& store = AutoSaveController::SharedInstance();
    // A fresh record is as much the player's setting as a loaded one.
    if (store.isLoaded() || store.IsFirstTime()) m_InitVolume = store.GetMusicVolume();
    ChangeVolume(m_InitVolume, 0.f);
}

// Routines stop with the entity; a wait that can no longer run down must not hold the queue for good.
void MusicManager::OnDisable() { m_Wait = false; }

void MusicManager::OnDestroy() {
    // Routines may still share this source, so dropping the pointer alone need not free it; it is
    // ended explicitly first.
    if (m_CurrentMusicSource) m_CurrentMusicSource->End();
    m_CurrentMusicSource.reset();
    if (sharedInstance == this) sharedInstance = nullptr;
}

std::string MusicManager::path() { return OurMaths::streamingAssetsPath() + "Audio/Music/"; }

// ---- Loading ----------------------------------------------------------------------------------------------

void MusicManager::LoadMusic() {
    m_Themes.clear();
    m_clipsSettled = 0;
    // Each load gets its own number. If a second load starts while the first waits, the counter
    // goes from 1 to 2, and routines carrying 1 leave without touching the new table or its count.
    const unsigned generation = ++m_loadGeneration;
    // Nothing to wait for: an empty table must not hold the loading screen.
    if (m_ThemesList.empty()) {
        OnAllLoaded();
        return;
    }
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < m_ThemesList.size(); ++i) {
        if (!seen.insert(m_ThemesList[i].key).second) {
            engine::Log::Error("music: theme key '" + m_ThemesList[i].key + "' is listed twice; the first entry is kept");
            // A skipped duplicate has to count as settled: with three entries, one of them a
            // repeat, two clips plus the repeat make the three that OnClipSettled waits for. If
            // this is the last to settle, the list is emptied here, and the loop ends because it
            // reads the size again.
            OnClipSettled();
            continue;
        }
        StartRoutine(LoadMusicClipCoroutine(i, generation));
    }
}

engine::Routine MusicManager::LoadMusicClipCoroutine(std::size_t _index, unsigned _generation) {
    // Copies, because the list can be emptied or replaced while this routine waits for the clip.
    const std::string key = m_ThemesList[_index].key;
    const std::string address = path() + m_ThemesList[_index].theme.m_ClipPath + AUDIO_FORMAT;
    auto request = engine::AudioClip::LoadAsync(address, engine::AudioClip::LoadMode::Streamed);
    while (request->error().empty() && request->progress() < 1.f) co_await engine::NextFrame{};
    // A newer load started meanwhile; this answer belongs to a table that is gone.
    if (_generation != m_loadGeneration || _index >= m_ThemesList.size()) co_return;
    // The reference is taken only after the last wait, when the index has been checked against the
    // current list.
    ThemeDictEntry& entry = m_ThemesList[_index];
    if (request->error().empty()) {
        entry.theme.clip = request->clip();
        // The table gets its own shared copy, made after the clip is set. A playing source shares
        // it, so its theme outlives a later clearing of the table.
        m_Themes[key] = std::make_shared<Theme>(entry.theme);
    } else {
        // A missing or broken clip still counts, or the loading screen would wait for it forever.
        engine::Log::Error("music: theme '" + key + "' cannot be loaded from " + address + " (" + request->error() + "); it plays nothing");
    }
    // Has to come last: it may empty m_ThemesList and leave `entry` dangling.
    OnClipSettled();
}

void MusicManager::OnClipSettled() {
    ++m_clipsSettled;
    // Compares with the size of the list, so entries must not be added or removed while a load is
    // running.
    if (m_clipsSettled == m_ThemesList.size()) OnAllLoaded();
}

void MusicManager::OnAllLoaded() {
    m_Loaded = true;
    // The list has done its work; requests look themes up in m_Themes.
    m_ThemesList.clear();
}

// ---- Requests ---------------------------------------------------------------------------------------------

void MusicManager::AddEvent(MusicEventTypes m_Type, const std::string& _Theme, bool _Loop, float _Time, float _Volume, bool _StartStop,
                            bool _UseTimeScale) {
    std::unique_ptr<MusicEvent> ev;
    // Only fades carry the start/stop flag, which FadeOut and FadeIn find again by a dynamic_cast;
    // for other types the argument is ignored. A CHANGE queued through this overload has no change
    // marks, and DoEvent drops it with an error.
    if (m_Type == MusicEventTypes::FADE_OUT || m_Type == MusicEventTypes::FADE_IN) {
        auto fade = std::make_unique<MusicEventFadeInOut>();
        fade->m_StartStop = _StartStop;
        ev = std::move(fade);
    } else {
        ev = std::make_unique<MusicEvent>();
    }
    ev->m_Type = m_Type;
    ev->m_Theme = _Theme;
    ev->m_Loop = _Loop;
    ev->m_Time = _Time;
    ev->m_Volume = _Volume;
    ev->m_UseTimeScale = _UseTimeScale;
    m_MusicEventsQueue.push_back(std::move(ev));
}

void MusicManager::AddEvent(MusicEventTypes m_Type, const std::string& _Theme, bool _Loop, float _Time, float _Volume, bool _StartStop,
                            const std::vector<int>& _PointTheme2, const std::optional<std::vector<int>>& _PointTheme1,
                            bool _UseTimeScale) {
    // The mark lists mean something only to a CHANGE; other types take the shorter overload, and
    // the lists are ignored.
    if (m_Type != MusicEventTypes::CHANGE) {
        AddEvent(m_Type, _Theme, _Loop, _Time, _Volume, _StartStop, _UseTimeScale);
        return;
    }
    auto ev = std::make_unique<MusicEventChange>();
    ev->m_Type = m_Type;
    ev->m_Theme = _Theme;
    ev->m_Loop = _Loop;
    ev->m_Time = _Time;
    ev->m_Volume = _Volume;
    ev->m_UseTimeScale = _UseTimeScale;
    ev->m_StartStop = _StartStop;
    ev->m_PointTheme1 = _PointTheme1;
    ev->m_PointTheme2 = _PointTheme2;
    m_MusicEventsQueue.push_back(std::move(ev));
}

// The level is remembered even when nothing plays. It takes effect straight away, ahead of
// requests still in the queue.
void MusicManager::ChangeVolume(float _NewVolume, float _Time) {
    m_InitVolume = _NewVolume;
    if (m_CurrentMusicSource) StartRoutine(MusicSource::ChangeVolume(m_CurrentMusicSource, _NewVolume, _Time));
}

void MusicManager::SetMute(bool _mute) {
    // Muting twice would record the silence as the volume to go back to.
    if (_mute == m_Muted) return;
    m_Muted = _mute;
    if (_mute) {
        const bool playing = m_CurrentMusicSource && m_CurrentMusicSource->m_AudioSource;
        // Read before ChangeVolume, which overwrites m_InitVolume with 0. A source playing at 0.6
        // stores 0.6 here, and unmuting goes back to it; without a live player the remembered
        // level is used.
        m_VolumeBeforeMuted = playing ? m_CurrentMusicSource->Volume() : m_InitVolume;
        ChangeVolume(0.f, 0.f);
    } else {
        ChangeVolume(m_VolumeBeforeMuted, 0.f);
    }
}

// Not a plain query: a source whose player component is gone is released here, so that it no
// longer counts as playing.
bool MusicManager::isPlaying() {
    if (m_CurrentMusicSource && !m_CurrentMusicSource->m_AudioSource) {
        m_CurrentMusicSource.reset();
        return false;
    }
    return m_CurrentMusicSource != nullptr;
}

Theme* MusicManager::actualTheme() const { return m_CurrentMusicSource ? m_CurrentMusicSource->m_Theme.get() : nullptr; }

std::shared_ptr<Theme> MusicManager::FindTheme(const std::string& _name) const {
    auto it = m_Themes.find(_name);
    return it == m_Themes.end() ? nullptr : it->second;
}

// For callers that treat a missing name as an error; FindTheme stays silent. The pointer is
// borrowed from m_Themes and must not be kept across a new load.
Theme* MusicManager::GetTheme(const std::string& _name) const {
    std::shared_ptr<Theme> t = FindTheme(_name);
    if (!t) engine::Log::Error("music: no theme named '" + _name + "'");
    return t.get();
}

// Mixes the clip into the current music player, so without one nothing is heard and nothing is
// traced.
void MusicManager::PlaySound(const std::shared_ptr<engine::AudioClip>& _audioClip) {
    if (!_audioClip || !m_CurrentMusicSource) return;
    if (engine::AudioSource* player = m_CurrentMusicSource->m_AudioSource.get()) {
        player->PlayOneShot(_audioClip, 1.f);
        engine::TraceLog::Post(engine::TraceEvent::Sound, _audioClip->name());
    }
}

// Finds the nearest mark after the current position, in seconds. Take a looping theme with marks
// 0, 10, 20 and 30, loop end 30 and loop-back 10. At 12 the answer is 20. At 25 no mark lies
// strictly between 25 and 30, so the answer is 10, where playback continues after the loop.
// Without looping, the end of the clip takes the place of the loop end. The source must have a
// theme.
float MusicManager::GetNextTime(const MusicSource& _MusicSource, const std::optional<std::vector<int>>& _PointsIndexs) {
    const Theme& theme = *_MusicSource.m_Theme;
    const double now = _MusicSource.Time();
    double limit = _MusicSource.m_Loop ? theme.PointAt(theme.m_pointToLoop) : (theme.clip ? theme.clip->length() : 0.0);
    bool found = false;
    auto consider = [&](int _c) {
        if (!theme.HasPoint(_c)) return;
        const double p = theme.PointAt(_c);
        if (p < limit && p > now) {
            limit = p;
            found = true;
        }
    };
    if (_PointsIndexs) {
        for (int c : *_PointsIndexs) consider(c);
    } else {
        for (std::size_t c = 0; c < theme.m_Points.size(); ++c) consider(static_cast<int>(c));
    }
    // The loop end itself is no use as an answer, because the position jumps back there; the
    // loop-back target is given instead.
    if (!found && _MusicSource.m_Loop) return theme.PointAt(theme.m_pointToGo);
    return static_cast<float>(limit);
}

// ---- The pump ---------------------------------------------------------------------------------------------

void MusicManager::Update() {
    // Several requests can run in one frame. The conditions are tested before each one, so a wait
    // holds back everything queued behind it, and requests made during loading stay in order until
    // m_Loaded is set.
    while (!m_MusicEventsQueue.empty() && !m_Wait && m_Loaded) {
        // Taken off the queue before it runs, so a request that fails is gone and not tried again.
        std::unique_ptr<MusicEvent> ev = std::move(m_MusicEventsQueue.front());
        m_MusicEventsQueue.pop_front();
        // A dropped event holds the rest of the queue until the next frame.
        if (!DoEvent(*ev)) break;
    }
}

bool MusicManager::DoEvent(MusicEvent& _event) {
    if (m_Muted) {
        m_VolumeBeforeMuted = _event.m_Volume;
        _event.m_Volume = 0.f;
    }
    switch (_event.m_Type) {
    case MusicEventTypes::PLAY:
        return StartMusic(_event);
    case MusicEventTypes::STOP:
        EndMusic();
        return true;
    case MusicEventTypes::FADE_OUT:
        FadeOut(_event);
        return true;
    case MusicEventTypes::FADE_IN:
        return FadeIn(_event);
    case MusicEventTypes::CHANGE: {
        auto* change = dynamic_cast<MusicEventChange*>(&_event);
        if (!change) {
            engine::Log::Error("music: a CHANGE event without change marks is dropped");
            return false;
        }
        // The name is checked before the routine starts, so a wrong one leaves the playing theme
        // as it is instead of fading it out for nothing.
        if (!GetTheme(change->m_Theme)) return false;
        // The routine gets a copy, because Update destroys the event as soon as this call returns
        // while the switch may take many frames.
        StartRoutine(ChangeCoroutine(std::make_unique<MusicEventChange>(*change)));
        return true;
    }
    case MusicEventTypes::WAIT:
        StartRoutine(WaitCoroutine(_event.m_Time));
        return true;
    case MusicEventTypes::VOLUME_MODIFICATION:
        ChangeVolume(_event.m_Volume, _event.m_Time);
        return true;
    case MusicEventTypes::ADD_LAYER:
    case MusicEventTypes::REMOVE_LAYER:
        return true;
    }
    return true;
}

bool MusicManager::StartMusic(const MusicEvent& _event) {
    std::shared_ptr<Theme> theme = FindTheme(_event.m_Theme);
    if (!theme) {
        engine::Log::Error("music: no theme named '" + _event.m_Theme + "'; the request is dropped");
        return false;
    }
    // Only a live source keeps playing; one already ended by its fade must not swallow the request.
    const std::shared_ptr<MusicSource>& cur = m_CurrentMusicSource;
    // Asking for the clip that already plays counts as done: it is not restarted, and the
    // request's volume and loop flag are not applied.
    if (cur && !cur->m_Stop && cur->m_AudioSource && cur->m_Theme->clip == theme->clip) return true;
    StartMusicSource(_event, std::move(theme));
    StartRoutine(MusicSource::StartMusic(m_CurrentMusicSource, this));
    return true;
}

void MusicManager::StartMusicSource(const MusicEvent& _event, std::shared_ptr<Theme> _theme) {
    auto* player = entity().AddComponent<engine::AudioSource>();
    // Playback is left to the MusicSource::StartMusic routine; the volume is set beforehand so
    // that the theme begins at the requested level.
    player->SetPlayOnAwake(false);
    player->SetVolume(_event.m_Volume);
    auto source = std::make_shared<MusicSource>();
    source->m_Theme = std::move(_theme);
    source->m_AudioSource = player;
    source->m_Loop = _event.m_Loop;
    source->m_Ready = true;
    // Only the manager's pointer moves on; the former source is not ended here. ChangeCoroutine
    // relies on this to fade the old theme while the new one plays.
    m_CurrentMusicSource = std::move(source);
    engine::TraceLog::Post(engine::TraceEvent::Theme, _event.m_Theme);
}

void MusicManager::EndMusic() {
    if (m_CurrentMusicSource) m_CurrentMusicSource->End();
    m_CurrentMusicSource.reset();
}

void MusicManager::FadeOut(const MusicEvent& _event) {
    if (!m_CurrentMusicSource) return;
    const auto* fade = dynamic_cast<const MusicEventFadeInOut*>(&_event);
    const bool discard = fade && fade->m_StartStop;
    // The routine is given the source itself, so it goes on fading that one even if another
    // becomes current. With nothing playing, the request simply counts as done.
    StartRoutine(MusicSource::FadeOutCoroutine(m_CurrentMusicSource, _event.m_Time, discard, _event.m_UseTimeScale));
}

bool MusicManager::FadeIn(const MusicEvent& _event) {
    const auto* fade = dynamic_cast<const MusicEventFadeInOut*>(&_event);
    // With the flag set the theme has to start before there is a source to fade, and an unknown
    // name drops the request. Without it, whatever is current fades in and the event's theme name
    // is not used.
    if (fade && fade->m_StartStop && !StartMusic(_event)) return false;
    if (m_CurrentMusicSource) StartRoutine(MusicSource::FadeInCoroutine(m_CurrentMusicSource, _event.m_Time, _event.m_UseTimeScale));
    return true;
}

// Waits for a musical mark of the old theme, then overlaps its fade-out with the fade-in of the
// new one. If nothing is playing, the new theme begins without waiting.
engine::Routine MusicManager::ChangeCoroutine(std::unique_ptr<MusicEventChange> _event) {
    // Kept separately, because FadeIn may put a new source in m_CurrentMusicSource while the old
    // one still fades.
    std::shared_ptr<MusicSource> old = m_CurrentMusicSource;
    auto alive = [&old] { return !old->m_Stop && old->m_AudioSource; };
    if (old && alive()) {
        // Worked out once, before the waits. At 12 with a mark at 20 the first loop falls through
        // and the second waits until 20; at 25 with a loop-back target of 10 the first loop waits
        // for the jump back.
        const double mark = GetNextTime(*old, _event->m_PointTheme1);
        // First let the position wrap back when the mark is the loop-back target.
        while (alive() && old->Time() > mark) co_await engine::NextFrame{};
        // A theme that plays out never reaches a mark at its very end: go on once it has stopped.
        while (alive() && old->m_AudioSource->isPlaying() && old->Time() < mark) co_await engine::NextFrame{};
        // Started but not awaited, so the fade-in below begins alongside it.
        StartRoutine(MusicSource::FadeOutCoroutine(old, _event->m_Time, _event->m_StartStop, _event->m_UseTimeScale));
    }
    if (!FadeIn(*_event)) co_return;
    std::shared_ptr<Theme> theme = FindTheme(_event->m_Theme);
    // Read after FadeIn, since that call may have created the player. It can also be missing when
    // nothing was playing and the event did not ask for a start.
    engine::AudioSource* player = m_CurrentMusicSource ? m_CurrentMusicSource->m_AudioSource.get() : nullptr;
    if (!theme || !player) co_return;
    if (_event->m_PointTheme2.empty() || !theme->HasPoint(_event->m_PointTheme2[0])) {
        engine::Log::Error("music: change to '" + _event->m_Theme + "' has no valid start mark; it starts at its own start mark");
        co_return;
    }
    // Moves the new theme to the requested mark: with marks at 0, 8 and 16 seconds and a list
    // starting with 1, it begins at 8.
    player->SetTime(theme->PointAt(_event->m_PointTheme2[0]));
}

// Holds the queue by raising m_Wait, which Update tests before each request; themes already
// playing carry on. A length of zero or less never enters the loop and lowers the flag at once.
// One flag is enough for queued waits, because the next WAIT cannot be taken while it is raised.
engine::Routine MusicManager::WaitCoroutine(float _time) {
    m_Wait = true;
    const double end = engine::Time::time() + _time;
    while (engine::Time::time() < end) co_await engine::NextFrame{};
    m_Wait = false;
}

}  // namespace ozla
