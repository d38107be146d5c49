/*
 * Ties text names to the C++ members, methods and enum values of the game's audio code, through
 * the engine's type registry and its animation hook registry. Records are registered before the
 * components that hold lists of them. Both sound hooks share one template, because their fields
 * come from a common base. The strings are separate from the identifiers: renaming a member in C++
 * does not change the name it is registered under.
 */
#include "game/audio/audio_types.hpp"

#include "engine/anim/state_hook.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/slider.hpp"
#include "game/audio/music_manager.hpp"
#include "game/audio/music_manager_controller.hpp"
#include "game/audio/options_music_sound_controller.hpp"
#include "game/audio/sound_animation_hooks.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/audio/sound_manager_controller.hpp"

namespace ozla {

namespace {

// Hook fields live on the shared base; the builder wants pointers to members of the registered type.
template <class Hook>
void RegisterSoundHook(const char* _name) {
    using M = std::vector<std::string> Hook::*;
    using F = float Hook::*;
    // The address of an inherited member has the base class in its type, hence the casts to the
    // Hook type. They compile only while Hook derives from SoundAnimationHook and the field types
    // match.
    engine::AnimHookRegistry::Get()
        .Register<Hook>(_name)
        .Field("m_SoundName", static_cast<M>(&SoundAnimationHook::m_SoundName))
        .Field("m_Times", static_cast<F>(&SoundAnimationHook::m_Times))
        .Field("m_Desp", static_cast<F>(&SoundAnimationHook::m_Desp))
        .Field("m_LastTime", static_cast<F>(&SoundAnimationHook::m_LastTime));
}

}  // namespace

void RegisterGameAudioTypes() {
    auto& r = engine::TypeRegistry::Get();
    // The numbers repeat those of MusicEventTypes by hand, so a new or renumbered enumerator has
    // to be changed here as well.
    r.AddEnum<MusicEventTypes>({{"FADE_OUT", 0}, {"FADE_IN", 1}, {"PLAY", 2}, {"STOP", 3}, {"ADD_LAYER", 4},
                                {"REMOVE_LAYER", 5}, {"WAIT", 6}, {"CHANGE", 7}, {"VOLUME_MODIFICATION", 8}});
    // The clip itself is left out, since the loader fills it at run time from m_ClipPath. The
    // three pointTo fields are indices into m_Points, not seconds, so reordering the marks means
    // adjusting them too.
    r.AddStruct<Theme>("Theme")
        .Field("m_ClipPath", &Theme::m_ClipPath)
        .Field("m_pointToStart", &Theme::m_pointToStart)
        .Field("m_pointToGo", &Theme::m_pointToGo)
        .Field("m_pointToLoop", &Theme::m_pointToLoop)
        .Field("m_Points", &Theme::m_Points);
    r.AddStruct<ThemeDictEntry>("ThemeDictEntry").Field("key", &ThemeDictEntry::key).Field("theme", &ThemeDictEntry::theme);
    // Mute goes through its getter and setter, so a write runs SetMute with its volume bookkeeping
    // instead of just flipping a flag. MusicManager::Start resets m_Wait, and on the shared
    // instance m_Loaded too, so values given to them beforehand do not last.
    r.AddComponent<MusicManager>("MusicManager")
        .Field("m_Loaded", &MusicManager::m_Loaded)
        .Field("m_InitVolume", &MusicManager::m_InitVolume)
        .Field("m_ThemesList", &MusicManager::m_ThemesList)
        .Field("m_Wait", &MusicManager::m_Wait)
        .Field("m_VolumeBeforeMuted", &MusicManager::m_VolumeBeforeMuted)
        .Property("Mute", &MusicManager::Mute, &MusicManager::SetMute);
    r.AddComponent<MusicManagerController>("MusicManagerController")
        .Op("StartTheme", &MusicManagerController::StartTheme)
        .Op("FadeDownActualTheme", &MusicManagerController::FadeDownActualTheme);

    using SM = SoundManager;
    r.AddStruct<SM::AudioInfo>("AudioInfo")
        .Field("name", &SM::AudioInfo::name)
        .Field("m_Volume", &SM::AudioInfo::m_Volume)
        .Field("m_ClipPath", &SM::AudioInfo::m_ClipPath);
    r.AddComponent<SM>("SoundManager")
        .Field("m_MuteSounds", &SM::m_MuteSounds)
        .Field("m_MuteVoice", &SM::m_MuteVoice)
        .Field("m_Loaded", &SM::m_Loaded)
        .Field("m_InitVolume", &SM::m_InitVolume)
        .Field("m_AudioSource", &SM::m_AudioSource)
        .Field("m_AudioInfos", &SM::m_AudioInfos)
        .Op("ChangeVolume", &SM::ChangeVolume);
    r.AddComponent<SoundManagerController>("SoundManagerController").Op("PlaySound", &SoundManagerController::PlaySound);

    using O = OptionsMusicSoundController;
    r.AddComponent<O>("OptionsMusicSoundController")
        .Field("m_musicSlider", &O::m_musicSlider)
        .Field("m_soundSlider", &O::m_soundSlider)
        .Field("m_FirstimeSound", &O::m_FirstimeSound)
        .Field("m_FirstimeMusic", &O::m_FirstimeMusic)
        .Field("m_MinTimeBetweenSounds", &O::m_MinTimeBetweenSounds)
        .Field("m_LastTime", &O::m_LastTime)
        .Op("UpdateMusicValue", &O::UpdateMusicValue)
        .Op("UpdateSoundValue", &O::UpdateSoundValue)
        .Op("PlayChangeSound", &O::PlayChangeSound);

    // Each call registers the same four fields for one hook type; another hook on the same base
    // needs only one more call.
    RegisterSoundHook<PlaySoundAnimation>("PlaySoundAnimation");
    RegisterSoundHook<LoopSoundAnimation>("LoopSoundAnimation");
}

}  // namespace ozla
