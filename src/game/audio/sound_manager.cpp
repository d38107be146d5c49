/*
 * Turns the sound table into a name-keyed map and plays from that map alone. LoadSounds resets the
 * state, and StartLoaders starts one coroutine per distinct name. Finished coroutines and skipped
 * duplicates both report to OnClipSettled, which sets m_Loaded and runs the callback once the
 * count reaches the table size. m_generation ties each coroutine to the load that started it. A
 * sound whose clip has not arrived is skipped by PlaySound without an error.
 */
#include "game/audio/sound_manager.hpp"

#include <unordered_set>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace_log.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/support/our_maths.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

SoundManager* SoundManager::SharedInstance = nullptr;

void SoundManager::Awake() {
    // A second copy leaves here, before it starts a load of its own.
    if (!ClaimSharedInstance(SharedInstance, *this)) return;
    LoadSounds([] {});
    if (!m_AudioSource) m_AudioSource = GetComponent<engine::AudioSource>();
}

void SoundManager::OnEnable() {
    // Routines only run on an active behaviour, so loading asked for during creation starts here.
    if (m_loadPending) {
        m_loadPending = false;
        StartLoaders();
    }
}

void SoundManager::Start() {
    AutoSaveController& store = AutoSaveController::SharedInstance();
    // A fresh record is as much the player's setting as a loaded one.
    if (store.isLoaded() || store.IsFirstTime()) m_InitVolume = store.GetSoundVolume();
    // With no save record ready, this applies the value m_InitVolume already had.
    ChangeVolume(m_InitVolume);
}

void SoundManager::OnDestroy() {
    // Only the owner clears the pointer, so destroying a second copy leaves the live manager
    // reachable.
    if (SharedInstance == this) SharedInstance = nullptr;
}

std::string SoundManager::path() { return OurMaths::streamingAssetsPath() + "Audio/Sounds/"; }

engine::AudioSource* SoundManager::Player() {
    if (!m_AudioSource) m_AudioSource = GetComponent<engine::AudioSource>();
    return m_AudioSource.get();
}

// ---- Loading ----------------------------------------------------------------------------------------------

void SoundManager::LoadSounds(std::function<void()> _OnLoadAction) {
    m_Audios.clear();
    m_Loaded = false;
    m_settled = 0;
    // Coroutines of an earlier load may still be waiting. If one holds generation 1 and this makes
    // it 2, it returns without touching m_Audios or m_settled.
    ++m_generation;
    m_onLoad = std::move(_OnLoadAction);
    if (!isActiveAndEnabled()) {
        // Several calls while inactive leave one pending start, which uses the last callback
        // given.
        m_loadPending = true;
        return;
    }
    StartLoaders();
}

void SoundManager::StartLoaders() {
    const unsigned generation = m_generation;
    // Nothing to wait for: an empty table must not hold the loading screen.
    if (m_AudioInfos.empty()) {
        m_Loaded = true;
        if (m_onLoad) m_onLoad();
        return;
    }
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < m_AudioInfos.size(); ++i) {
        if (!seen.insert(m_AudioInfos[i].name).second) {
            engine::Log::Error("sound: '" + m_AudioInfos[i].name + "' is listed twice; the first entry is kept");
            // The duplicate gets no coroutine but must still be counted: with 3 entries and one
            // repeated name, this call gives 1 and the two coroutines give the other 2.
            OnClipSettled();
            continue;
        }
        StartRoutine(LoadSoundCoroutine(i, generation));
    }
}

engine::Routine SoundManager::LoadSoundCoroutine(std::size_t _index, unsigned _generation) {
    // Name and address are copied before the first wait, so they do not depend on the table
    // staying unchanged across frames.
    const std::string name = m_AudioInfos[_index].name;
    const std::string address = path() + m_AudioInfos[_index].m_ClipPath + AUDIO_FORMAT;
    auto request = engine::AudioClip::LoadAsync(address, engine::AudioClip::LoadMode::Streamed);
    while (request->error().empty() && request->progress() < 1.f) co_await engine::NextFrame{};
    // A newer load started meanwhile; this answer belongs to a table that is gone.
    if (_generation != m_generation || _index >= m_AudioInfos.size()) co_return;
    if (request->error().empty()) {
        AudioInfo& entry = m_AudioInfos[_index];
        entry.clip = request->clip();
        m_Audios[name] = entry;
    } else {
        // A missing or broken clip still counts, or the loading screen would wait for it forever.
        engine::Log::Error("sound: '" + name + "' cannot be loaded from " + address + " (" + request->error() + "); it plays nothing");
    }
    OnClipSettled();
}

void SoundManager::OnClipSettled() {
    ++m_settled;
    if (m_settled != m_AudioInfos.size()) return;
    // Set before the callback runs, so the callback already sees the load as finished.
    m_Loaded = true;
    if (m_onLoad) m_onLoad();
}

// ---- Playing ----------------------------------------------------------------------------------------------

void SoundManager::PlaySound(const std::string& _audioName, bool _sound) {
    // This lookup only fetches the entry's own volume scale; the overload checks muting and the
    // clip.
    auto it = m_Audios.find(_audioName);
    if (it == m_Audios.end()) return;
    PlaySound(_audioName, _sound, it->second.m_Volume);
}

void SoundManager::PlaySound(const std::string& _audioName, bool _sound, float _Volume) {
    if (_sound ? m_MuteSounds : m_MuteVoice) return;
    auto it = m_Audios.find(_audioName);
    if (it == m_Audios.end() || !it->second.clip) return;
    if (engine::AudioSource* source = Player()) {
        source->PlayOneShot(it->second.clip, _Volume);
        // Posted only after the clip went to a player, so muted or unloaded requests leave no
        // event.
        engine::TraceLog::Post(engine::TraceEvent::Sound, _audioName);
    }
}

std::shared_ptr<engine::AudioClip> SoundManager::GetClip(const std::string& _Name) const {
    auto it = m_Audios.find(_Name);
    return it == m_Audios.end() ? nullptr : it->second.clip;
}

float SoundManager::GetClipDuration(const std::string& _Name) const {
    std::shared_ptr<engine::AudioClip> clip = GetClip(_Name);
    return clip ? static_cast<float>(clip->length()) : -1.f;
}

void SoundManager::ChangeVolume(float _NewVolume) {
    // Stored first, so the setting is kept even when no audio source is found.
    m_InitVolume = _NewVolume;
    if (engine::AudioSource* source = Player()) source->SetVolume(_NewVolume);
}

}  // namespace ozla
