/*
 * Runs a volume slider that either sits permanently on its panel or is opened and closed through
 * its entity's activation. Opening loads the volume, takes the selection and blocks the menu's
 * back shortcut. Accept or back then returns the selection and starts a half-second wait, after
 * which the entity is deactivated; that stores the value and lifts the block. The first
 * deactivation, in Awake, must not count as a close, which is what m_opened tells apart.
 */
#include "game/ui/framework/slider_controller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/slider.hpp"
#include "game/audio/music_manager.hpp"
#include "game/audio/options_music_sound_controller.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"
#include "game/ui/framework/selection.hpp"

namespace ozla {

namespace {

template <class T>
T* InSelfOrAncestors(engine::Entity& _from) {
    for (engine::Entity* e = &_from; e; e = e->transform().parent() ? &e->transform().parent()->entity() : nullptr)
        if (T* t = e->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace

void SliderController::Awake() {
    m_slider = GetComponent<engine::Slider>();
    m_animator = InSelfOrAncestors<engine::Animator>(entity());
    m_mainPanel = InSelfOrAncestors<OptionsMusicSoundController>(entity());
    // Sliders start hidden, unless nothing would ever open them.
    if (!m_alwaysShown) entity().SetActive(false);
}

void SliderController::OnEnable() {
    m_opened = true;
    if (m_alwaysShown) {
        // Filling in the current volume this way doesn't run the listeners bound to value changes.
        if (engine::Slider* s = m_slider.get()) s->SetValueWithoutNotify(InitVolume());
        return;
    }
    if (engine::Animator* a = m_animator.get()) {
        // A FadeOut still pending from the last close would compete with this FadeIn; closing sets
        // that trigger in Update and again in OnDisable.
        a->ResetTrigger("FadeOut");
        a->ResetTrigger("FadeIn");
        a->SetTrigger("FadeIn");
    }
    if (engine::Slider* s = m_slider.get()) {
        SelectEntity(entity(), *s);
        s->SetValue(InitVolume());
    }
    if (auto* stack = MainMenuPanelsController_StandAlone::sharedInstance) stack->SetBlockBackButton(true);
}

void SliderController::OnDisable() {
    m_sliderCoroutine = {};
    // Hiding the slider at creation is not a close: the save keeps the player's volume.
    if (!m_opened) return;
    m_opened = false;
    // A slider on its panel: the panel stores both volumes as it closes.
    if (m_alwaysShown) return;
    if (engine::Slider* s = m_slider.get()) {
        AutoSaveController& store = AutoSaveController::SharedInstance();
        if (m_isMusicVolume) store.UpdateMusicVolumeInfo(s->value(), true);
        else store.UpdateSoundVolumeInfo(s->value(), true);
    }
    if (engine::Animator* a = m_animator.get()) a->SetTrigger("FadeOut");
    if (auto* stack = MainMenuPanelsController_StandAlone::sharedInstance) stack->SetBlockBackButton(false);
}

float SliderController::InitVolume() const {
    // Each kind asks only its own manager: a music slider without a MusicManager shows 1 even if a
    // SoundManager exists.
    if (m_isMusicVolume && MusicManager::sharedInstance) return MusicManager::sharedInstance->m_InitVolume;
    if (!m_isMusicVolume && SoundManager::SharedInstance) return SoundManager::SharedInstance->m_InitVolume;
    engine::Log::Warning("SliderController on '" + entity().name() + "': no volume manager; the slider shows 1");
    return 1.f;
}

void SliderController::Update() {
    OwnInputManager* input = OwnInputManager::sharedInstance;
    if (!input || m_alwaysShown) return;
    const bool accept = input->AceptarButton(), back = input->BackButton();
    if (!accept && !back) return;
    // The press closes the slider and nothing else: the entry that gets the selection must not see it too.
    if (accept) engine::EventSystem::ConsumePress(engine::EventSystem::PressKind::Submit);
    if (back) engine::EventSystem::ConsumePress(engine::EventSystem::PressKind::Cancel);
    // A second press during the wait restarts it, as two routines would each toggle the entity.
    // Pressed at 0 s and again at 0.3 s, the slider closes at about 0.8 s.
    m_sliderCoroutine.Stop();
    m_sliderCoroutine = StartRoutine(ShowSliderCoroutine());
    if (engine::Animator* a = m_animator.get()) a->SetTrigger("FadeOut");
    // The entry is taken to be the nearest Button on the slider's entity or above it, so the
    // slider has to sit under its entry to give the selection back.
    SelectButton(InSelfOrAncestors<engine::Button>(entity()));
}

engine::Routine SliderController::ShowSliderCoroutine() {
    float timer = 0.f;
    while (timer <= 0.5f) {
        co_await engine::NextFrame{};
        timer += engine::Time::unscaledDeltaTime();
    }
    // Cleared first because ShowSlider deactivates the entity, which runs OnDisable while this
    // routine is still executing.
    m_sliderCoroutine = {};
    ShowSlider();
}

// One toggle serves both the entry's click and the end of the closing wait; the real work of each
// change happens in OnEnable and OnDisable.
void SliderController::ShowSlider() { entity().SetActive(!entity().activeSelf()); }

void SliderController::UpdateMusicValue() {
    engine::Slider* s = m_slider.get();
    if (!s) return;
    if (m_isMusicVolume) {
        if (MusicManager::sharedInstance) MusicManager::sharedInstance->ChangeVolume(s->value(), 0.f);
    } else if (SoundManager::SharedInstance) {
        SoundManager::SharedInstance->ChangeVolume(s->value());
    }
}

void SliderController::SelectButton(engine::Button* _button) {
    // Null is allowed, since the search in Update may find no button; the selection then stays
    // where it is.
    if (_button) SelectEntity(_button->entity(), *_button);
}

void SliderController::StopSliderCoroutine() {
    m_sliderCoroutine.Stop();
    m_sliderCoroutine = {};
}

}  // namespace ozla
