#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace ozla {

/// Plays the game's named sound effects as one-shots through the entity's single audio player, so any number of
/// them overlap. Loads the whole table on creation. Shared instance (SharedInstance); persists across scene loads;
/// a second copy removes its entity.
class SoundManager : public engine::Behaviour {
public:
    /// One named sound: its clip and its own volume scale.
    struct AudioInfo {
        /// The key the sound is played by; unique within the table.
        std::string name;
        /// Volume scale on top of the sound volume setting.
        float m_Volume = 1.f;
        /// Filled by the loader; empty until the clip has arrived.
        std::shared_ptr<engine::AudioClip> clip;
        /// File name without extension, under the sound folder.
        std::string m_ClipPath;
    };

    static SoundManager* SharedInstance;

    /// Silences every request made with the sound flag set.
    bool m_MuteSounds = false;
    /// Silences every request made with the sound flag clear (voice lines).
    bool m_MuteVoice = false;
    /// True once every entry has been dealt with (loaded, or failed and logged). The loading screen waits for it.
    bool m_Loaded = false;
    /// The sound volume setting: the audio player's volume.
    float m_InitVolume = 0.7f;
    /// Loaded sounds by name: copies of the table entries taken once their clip arrived.
    std::unordered_map<std::string, AudioInfo> m_Audios;
    /// The entity's own audio player (scene data; found on the entity when left empty).
    engine::Ref<engine::AudioSource> m_AudioSource;
    /// The table of sounds to load (scene data).
    std::vector<AudioInfo> m_AudioInfos;

    /// Plays the named sound at its own volume scale; `_sound` false marks a voice line.
    void PlaySound(const std::string& _audioName, bool _sound);
    /// Same with an explicit volume scale; nothing when the category is muted or the name is unknown.
    void PlaySound(const std::string& _audioName, bool _sound, float _Volume);
    /// The loaded clip of that name, or null when the name is missing or its clip has not arrived.
    std::shared_ptr<engine::AudioClip> GetClip(const std::string& _Name) const;
    /// The clip's length in seconds, or -1 when the name is missing or its clip has not arrived.
    float GetClipDuration(const std::string& _Name) const;
    /// Stores the sound volume setting and applies it to the audio player at once.
    void ChangeVolume(float _NewVolume);
    /// (Re)loads the whole table and calls `_OnLoadAction` once every entry is dealt with. On an inactive manager
    /// the loaders start when it is next activated.
    void LoadSounds(std::function<void()> _OnLoadAction);
    /// The sound folder: the asset folder base followed by "Audio/Sounds/".
    static std::string path();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    static constexpr const char* AUDIO_FORMAT = ".ogg";
    engine::AudioSource* Player();
    void StartLoaders();
    engine::Routine LoadSoundCoroutine(std::size_t _index, unsigned _generation);
    void OnClipSettled();

    std::function<void()> m_onLoad;
    std::size_t m_settled = 0;
    unsigned m_generation = 0;
    bool m_loadPending = false;
};

}  // namespace ozla
