/*
 * Plays the stage's sentences one after another and runs its pause, options and confirm panels.
 * Start loads the sentences; after that, wait routines and taps both call StartDissolveSentences,
 * which swaps in the next sentence and moves m_SentenceIndex on, until SentenceEnd closes the
 * sentence panel. Two holds keep the time scale at 0: m_pauseHold, which also defines whether the
 * game is paused, and m_panelHold for the panels opened on top. Every way out of the stage sets
 * m_leaving, which blocks a second exit and a new pause, and lets both holds go.
 */
#include "game/ui/pause/pause_menu_gui_controller.hpp"

#include "engine/core/block_pool.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/localization_text.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/framework/dissolve_panel_controller.hpp"
#include "game/ui/hud/abilities_panel_controller.hpp"
#include "game/ui/pause/pause_menu.hpp"
#include "game/ui/pause/pause_panel.hpp"
#include "game/ui/pause/sentence_dissolve.hpp"

namespace ozla {

PauseMenuGUIController* PauseMenuGUIController::sharedInstance = nullptr;

namespace {

// Without an analytics manager this gives 0, so the sentences play as on a first try.
int Deads() { return AnalyticsManager::sharedInstance ? AnalyticsManager::sharedInstance->Deads() : 0; }

// These defaults repeat the initial values in PauseMenu; change them together, or a stage without
// a PauseMenu gets a different timing.
struct SentenceSettings {
    float m_FirstSentenceTime = 8.f;
    float m_TimeBetweenSentences = 3.f;
    bool m_RepeatSentencesAfterDead = false;
    bool m_StartSentenceAtBegining = true;
};

// The stage's settings, or the defaults of a stage without its PauseMenu.
SentenceSettings Settings() {
    SentenceSettings s;
    if (const PauseMenu* p = PauseMenu::sharedInstance)
        s = {p->m_FirstSentenceTime, p->m_TimeBetweenSentences, p->m_RepeatSentencesAfterDead, p->m_StartSentenceAtBegining};
    return s;
}

}  // namespace

// ---- Shared instance ----------------------------------------------------------------------------------------

void PauseMenuGUIController::OnEnable() {
    // The controller being replaced is remembered so that OnDisable can hand the role back. The
    // second test keeps a controller that is enabled again from remembering itself.
    if (sharedInstance && sharedInstance != this) oldSharedInstance = sharedInstance;
    sharedInstance = this;
    StageHud::current = sharedInstance;
    // The map button shows where it leads: the extra-stage box for its worlds, the map for the rest.
    if (engine::Image* img = m_mapButtonSprite.get()) {
        const Scenes* s = Scenes::sharedInstance;
        const bool extra = s && s->WorldTypeOf(s->ActualLevel().first) == WorldType::DeruzeBox;
        const engine::SpriteRef& sprite = extra ? m_deruzeSprite : m_worldSprite;
        if (!sprite.empty()) img->SetSprite(sprite);
    }
}

void PauseMenuGUIController::OnDisable() {
    // The holds are released before the early return, so a controller that is no longer the shared
    // one does not keep the game frozen.
    m_pauseHold.Release();
    m_panelHold.Release();
    if (sharedInstance != this) return;
    sharedInstance = oldSharedInstance.get();
    StageHud::current = sharedInstance;
}

void PauseMenuGUIController::OnDestroy() {
    if (sharedInstance == this) sharedInstance = nullptr;
    // If this was the shared controller, the line above has already cleared sharedInstance, so the
    // HUD pointer becomes null too; otherwise it moves to the controller that holds the role.
    if (StageHud::current == this) StageHud::current = sharedInstance;
}

// ---- Sentences -----------------------------------------------------------------------------------------------

void PauseMenuGUIController::Start() {
    const Scenes* s = Scenes::sharedInstance;
    if (!s) {
        // A stage opened on its own shows no sentences.
        SetOzlaSentenceTextActive(false);
        return;
    }
    m_SentenceIndex = 0;
    const SentenceSettings settings = Settings();
    // Says that Start found a Scenes, not that there are sentences: it stays true with an empty
    // list, which is tested separately.
    m_HasSentences = true;
    // After a death the sentences are dropped unless the stage asks for them to be repeated.
    if (Deads() == 0 || settings.m_RepeatSentencesAfterDead) {
        m_OzlaLevelSentences = s->GetSceneSentences();
        if (!m_OzlaLevelSentences.empty() && settings.m_StartSentenceAtBegining) StartSentences();
        else SetOzlaSentenceTextActive(false);
    } else {
        SetOzlaSentenceTextActive(false);
        m_OzlaLevelSentences.clear();
    }
    if (AbilitiesPanelController* icons = m_iconsPanel.get()) {
        const auto at = s->ActualLevel();
        icons->ShowAbilities(at.first, at.second);
    }
}

void PauseMenuGUIController::Update() {
    OwnInputManager* input = OwnInputManager::sharedInstance;
    // A tap moves the sentences on; not while the pause screen covers the stage.
    if (m_Started && !IsPaused() && input && input->OnTouch()) StartDissolveSentences();
    // ShowPausePanel can still refuse, as it does while the stage is being left or is over.
    if (engine::Input::focusLostThisFrame() && !IsPaused()) ShowPausePanel(true);
}

void PauseMenuGUIController::SetOzlaSentenceTextActive(bool _Active) {
    if (engine::Text* t = m_OzlaSentenceText.get()) t->entity().SetActive(_Active);
}

void PauseMenuGUIController::SetOzlaSentence(const std::string& _Key, engine::Color l_Color) {
    engine::Text* t = m_OzlaSentenceText.get();
    if (!t) return;
    if (LocalizationText* l = t->GetComponent<LocalizationText>()) l->SetNewKey(_Key);
    // The new text starts transparent; StartSentences then asks SentenceDissolve to bring it up.
    l_Color.a = 0.f;
    t->SetColor(l_Color);
}

void PauseMenuGUIController::SetOzlaSentence() {
    if (!m_HasSentences || m_SentenceIndex < 0 || m_SentenceIndex >= static_cast<int>(m_OzlaLevelSentences.size())) return;
    const OzlaSentenceClass& sentence = m_OzlaLevelSentences[static_cast<std::size_t>(m_SentenceIndex)];
    // The list and the index are this controller's own, but the text written to is the shared
    // controller's, which may be another object.
    PauseMenuGUIController* shared = sharedInstance ? sharedInstance : this;
    shared->SetOzlaSentence(sentence.m_Sentence, OwnerColor(sentence.m_Owner));
}

engine::Color PauseMenuGUIController::OwnerColor(SentenceOwner _owner) {
    const Scenes* s = Scenes::sharedInstance;
    const int i = static_cast<int>(_owner);
    // A colour list shorter than the speakers (or an owner out of range) must not read past it.
    if (!s || i < 0 || i >= static_cast<int>(s->m_ColorsList.size())) return engine::Color::White();
    return s->m_ColorsList[static_cast<std::size_t>(i)];
}

// Looks for the effect on the text's parents. Callers must expect null; those that need its
// timings then use 1 s for the appearance and 0.5 s for the offset.
SentenceDissolve* PauseMenuGUIController::GetSentenceDissolve() const {
    engine::Text* t = m_OzlaSentenceText.get();
    return t ? t->GetComponentInParent<SentenceDissolve>(true) : nullptr;
}

void PauseMenuGUIController::StartWaitToNextSentenceCoroutine(float _Time) {
    // A request made while a wait is running is dropped, not queued, and the first wait keeps its
    // time. A tap in the middle of a wait therefore does not start a second one.
    if (m_WaitToNextSenteceCoroutine.IsRunning()) return;
    m_WaitToNextSenteceCoroutine = StartRoutine(WaitForNextSentence(_Time));
}

void PauseMenuGUIController::StopWaitToNextSentenceCoroutine() {
    m_WaitToNextSenteceCoroutine.Stop();
    m_WaitToNextSenteceCoroutine = {};
}

engine::Routine PauseMenuGUIController::WaitForNextSentence(float _Time) {
    const double until = engine::Time::time() + _Time;
    while (engine::Time::time() < until) co_await engine::NextFrame{};
    // The handle has to be cleared first. This routine is still running, and
    // StartDissolveSentences asks for the next wait, which is refused as long as the handle
    // reports a running one; the sentences would then stop advancing by themselves.
    m_WaitToNextSenteceCoroutine = {};
    StartDissolveSentences();
}

engine::Routine PauseMenuGUIController::FirstDissolve(float _Time) {
    co_await engine::WaitSeconds{_Time};
    StartDissolveSentences();
}

void PauseMenuGUIController::Stop() {
    // m_SentenceIndex is left alone, so Resume goes on from the same place in the list.
    StopWaitToNextSentenceCoroutine();
    PauseMenuGUIController* shared = sharedInstance ? sharedInstance : this;
    if (SentenceDissolve* d = shared->GetSentenceDissolve()) d->StopShowSentenceTextCoroutine();
    shared->SetOzlaSentenceTextActive(false);
}

void PauseMenuGUIController::Resume() {
    PauseMenuGUIController* shared = sharedInstance ? sharedInstance : this;
    if (SentenceDissolve* d = shared->GetSentenceDissolve()) {
        d->ShowSentencePanel(true);
        d->ShowSentenceText(true);
    }
    SetOzlaSentenceTextActive(true);
    // With sentences left, the wait is the plain time between them, 3 s by default, without the
    // appear time and offset that StartDissolveSentences adds. Past the end of the list no wait is
    // started.
    if (m_HasSentences && m_SentenceIndex < static_cast<int>(m_OzlaLevelSentences.size()))
        StartWaitToNextSentenceCoroutine(Settings().m_TimeBetweenSentences);
}

void PauseMenuGUIController::StartSentences() {
    // A stage without sentences still gets its end-of-phrase event, so whatever the scene has
    // bound to it runs.
    if (m_OzlaLevelSentences.empty()) {
        InvokeEndPhraseEvent();
        return;
    }
    m_Done = false;
    m_Started = true;
    SetOzlaSentenceTextActive(true);
    SetOzlaSentence();
    SentenceDissolve* d = GetSentenceDissolve();
    float appear = 1.f, offset = 0.5f;
    if (d) {
        d->ShowSentencePanel(true);
        d->ShowSentenceText(true);
        appear = d->m_timeToAppearText;
        offset = d->m_timeOffset;
    }
    // Without a PauseMenu or a SentenceDissolve the first sentence stays for 8 + 1 + 0.5 = 9.5 s
    // before it dissolves.
    StartRoutine(FirstDissolve(Settings().m_FirstSentenceTime + appear + offset));
}

void PauseMenuGUIController::StartDissolveSentences() {
    StartDissolveSentences(false);
    if (!m_HasSentences) {
        if (SentenceDissolve* d = GetSentenceDissolve())
            d->TriggerEffect("", engine::Color::White(), 1.25f, [self = engine::Ref<PauseMenuGUIController>(this)] {
                // The controller may be gone when the effect ends. The event is static and fires
                // regardless, while m_Done is set only if the controller still exists.
                InvokeEndPhraseEvent();
                if (self) self->m_Done = true;
            });
        return;
    }
    // The index is read after the call above may have moved it on. With two sentences, the first
    // dissolve leaves it at 1 and a wait of 3 + 1 + 0.5 = 4.5 s starts by default; the second
    // leaves it at 2 and no wait follows.
    if (m_SentenceIndex < static_cast<int>(m_OzlaLevelSentences.size())) {
        const SentenceDissolve* d = GetSentenceDissolve();
        const float appear = d ? d->m_timeToAppearText : 1.f, offset = d ? d->m_timeOffset : 0.5f;
        StartWaitToNextSentenceCoroutine(Settings().m_TimeBetweenSentences + appear + offset);
    }
}

// The end-of-sentence callback, resolved on the live controller when it runs. Made for every sentence and copied
// on its way, so it is recycled rather than taken from the heap.
struct PauseMenuGUIController::SentenceEndCall {
    engine::Ref<PauseMenuGUIController> self;
    void operator()() const {
        if (self) self->SentenceEnd();
    }
    static void* operator new(std::size_t _bytes) { return engine::BlockPool::Allocate(_bytes); }
    static void operator delete(void* _p, std::size_t _bytes) noexcept { engine::BlockPool::Free(_p, _bytes); }
};

void PauseMenuGUIController::StartDissolveSentences(bool fromPlayer) {
    (void)fromPlayer;
    // Once m_Ended is set, later taps and waits change nothing in this overload.
    if (m_Ended) return;
    if (!Scenes::sharedInstance || !m_HasSentences) {
        m_Ended = true;
        return;
    }
    const int count = static_cast<int>(m_OzlaLevelSentences.size());
    if (m_SentenceIndex < count && (Deads() == 0 || Settings().m_RepeatSentencesAfterDead)) {
        const OzlaSentenceClass& current = m_OzlaLevelSentences[static_cast<std::size_t>(m_SentenceIndex)];
        std::string nextKey;
        engine::Color nextColor = engine::Color::White();
        // For the last sentence the key stays empty and the colour white, so the text dissolves
        // with nothing to follow it.
        if (m_SentenceIndex + 1 < count) {
            const OzlaSentenceClass& next = m_OzlaLevelSentences[static_cast<std::size_t>(m_SentenceIndex + 1)];
            nextKey = next.m_Sentence;
            nextColor = OwnerColor(next.m_Owner);
        }
        SentenceDissolve* d = GetSentenceDissolve();
        // The index moves only when TriggerEffect accepts the request. After a refusal, or without
        // an effect, the next call tries the same sentence again.
        if (d && d->TriggerEffect(nextKey, nextColor, current.m_DissolveTime, SentenceEndCall{engine::Ref<PauseMenuGUIController>(this)}))
            ++m_SentenceIndex;
        return;
    }
    // Reached when the list is used up. Until SentenceEnd has set m_Done, a call here does
    // nothing, so a tap cannot cut off the last sentence's closing steps.
    if (m_Done) {
        StopAllRoutines();
        m_WaitToNextSenteceCoroutine = {};
        m_Ended = true;
    }
}

void PauseMenuGUIController::SentenceEnd() {
    // With two sentences, an index of 1 means that one is still to come and raises the
    // end-of-sentence event; an index of 2 closes the panel instead.
    if (m_SentenceIndex >= static_cast<int>(m_OzlaLevelSentences.size()) || m_Ended) {
        // The end-of-phrase event waits for the panel to finish hiding, whereas m_Done is set at
        // once.
        if (PauseMenu::sharedInstance)
            if (SentenceDissolve* d = GetSentenceDissolve()) d->ShowSentencePanel(false, [] { InvokeEndPhraseEvent(); });
        m_Done = true;
        return;
    }
    InvokeEndSentenceEvent();
}

// The stage's lists are looked up when they run: a stage loaded later has its own PauseMenu.
void PauseMenuGUIController::InvokeEndPhraseEvent() {
    if (PauseMenu* p = PauseMenu::sharedInstance) p->m_EndPhraseEvent.Invoke();
}

void PauseMenuGUIController::InvokeEndSentenceEvent() {
    if (PauseMenu* p = PauseMenu::sharedInstance) p->m_EndSentenceEvent.Invoke();
}

// ---- Panels --------------------------------------------------------------------------------------------------

void PauseMenuGUIController::ShowIconsSentence(bool _value) {
    if (AbilitiesPanelController* icons = m_iconsPanel.get()) icons->entity().SetActive(_value);
}

void PauseMenuGUIController::ShowSentencePanel(bool _value) {
    if (SentenceDissolve* d = GetSentenceDissolve()) d->ShowSentencePanel(_value);
}

void PauseMenuGUIController::ShowOrientationPanel(bool _value) {
    if (engine::Entity* e = m_orientationPanel.get()) e->SetActive(_value);
}

void PauseMenuGUIController::ShowCompleteStagePanel(bool _value) { (void)_value; }
void PauseMenuGUIController::ShowAbilitiesPanel(bool _value) { (void)_value; }
void PauseMenuGUIController::ShowHUDPanel(bool _value) { (void)_value; }

// Returns whether a view took over the action. On false the action has not been called or kept,
// and the caller has to carry on by itself.
bool PauseMenuGUIController::ShowFeatherUnlockPanel(bool _Value, std::function<void()> _AcceptAction) {
    engine::Entity* panel = m_featherPanel.get();
    if (!panel) return false;
    for (const auto& c : panel->components())
        if (auto* view = dynamic_cast<FeatherUnlockView*>(c.get())) {
            view->ShowPanel(_Value, std::move(_AcceptAction));
            return true;
        }
    return false;
}

void PauseMenuGUIController::SetPanelShown(engine::Entity* _panel, bool _value) {
    if (_panel) _panel->SetActive(_value);
}

// The hold itself is the pause state; there is no separate flag to keep in step with it.
bool PauseMenuGUIController::IsPaused() const { return m_pauseHold.held(); }

void PauseMenuGUIController::ShowPausePanel(bool _value) {
    if (_value) {
        // Testing IsPaused here makes a second request harmless: the hold is not set again.
        if (m_leaving || m_stageOver || IsPaused()) return;
        m_pauseHold.Set(0.f);
        SetPanelShown(m_pausePanel.get(), true);
        return;
    }
    if (!IsPaused()) return;
    // Closing the pause also closes whichever panel lies on top of it, so resuming from the
    // options or the confirm panel leaves neither on screen.
    SetPanelShown(m_confirmPanel.get(), false);
    SetPanelShown(m_optionsPanel.get(), false);
    if (engine::Entity* p = m_pausePanel.get())
        if (PausePanel* screen = p->GetComponent<PausePanel>()) screen->ReleasePause();
    SetPanelShown(m_pausePanel.get(), false);
    m_panelHold.Release();
    // Back to whatever else holds the scale (a tutorial hint's slow motion), or 1.
    m_pauseHold.Release();
}

void PauseMenuGUIController::ShowOptionsPanel(bool _value) {
    if (_value) {
        // A hold of its own, apart from m_pauseHold, keeps time stopped even if the options are
        // opened without a pause.
        m_panelHold.Set(0.f);
        SetPanelShown(m_optionsPanel.get(), true);
        // Without a panel stack the pause panel is switched off by hand while the options are up.
        // IsPaused stays true, since its hold is untouched.
        if (engine::Entity* p = m_pausePanel.get(); p && !UsesPanelStack()) p->SetActive(false);
        return;
    }
    // The pause comes back before the options let go, so the scale never leaves 0 in between.
    if (IsPaused()) ShowPauseAgain();
    SetPanelShown(m_optionsPanel.get(), false);
    m_panelHold.Release();
}

void PauseMenuGUIController::ShowConfirmPanel(bool _value) {
    if (_value) {
        // The options use this same hold, so closing either panel releases it.
        m_panelHold.Set(0.f);
        SetPanelShown(m_confirmPanel.get(), true);
        if (engine::Entity* p = m_pausePanel.get(); p && !UsesPanelStack()) p->SetActive(false);
        return;
    }
    if (IsPaused()) ShowPauseAgain();
    SetPanelShown(m_confirmPanel.get(), false);
    m_panelHold.Release();
}

void PauseMenuGUIController::ShowPauseAgain() {
    if (engine::Entity* p = m_pausePanel.get(); p && !UsesPanelStack()) p->SetActive(true);
}

void PauseMenuGUIController::LeavePause() {
    // Set before the holds go, so that losing focus during the scene change cannot open the pause
    // panel again.
    m_leaving = true;
    // The holds go with the stage; let go now so the next scene starts at the scale nobody else holds.
    m_panelHold.Release();
    m_pauseHold.Release();
}

void PauseMenuGUIController::FadeStartHint() {
    engine::Entity* hint = m_startHint.get();
    // Callers may repeat this freely: a hint already hidden or already fading is left alone.
    if (!hint || !hint->activeSelf() || m_startHintFade.IsRunning()) return;
    m_startHintFade = StartRoutine(FadeStartHintRoutine());
}

engine::Routine PauseMenuGUIController::FadeStartHintRoutine() {
    constexpr float kLength = 0.5f;
    std::vector<engine::Ref<engine::Graphic>> graphics;
    if (engine::Entity* hint = m_startHint.get())
        for (engine::Graphic* g : hint->GetComponentsInChildren<engine::Graphic>()) graphics.emplace_back(g);
    std::vector<float> from;
    // Each graphic fades from its own alpha, so their relative strength is kept: one that starts
    // at 0.8 is at 0.4 after 0.25 s, half of kLength.
    for (auto& g : graphics) from.push_back(g ? g->alpha() : 0.f);
    // Unscaled time lets the hint fade even while a hold keeps the time scale at 0.
    for (float t = 0.f; t < kLength; t += engine::Time::unscaledDeltaTime()) {
        for (std::size_t i = 0; i < graphics.size(); ++i)
            if (engine::Graphic* g = graphics[i].get()) g->SetAlpha(from[i] * (1.f - t / kLength));
        co_await engine::NextFrame{};
    }
    if (engine::Entity* hint = m_startHint.get()) hint->SetActive(false);
}

// ---- Leaving the stage ---------------------------------------------------------------------------------------

void PauseMenuGUIController::ExitToMap() {
    if (m_leaving) return;
    Scenes* s = Scenes::sharedInstance;
    if (AnalyticsManager* a = AnalyticsManager::sharedInstance) a->ExitLevel();
    // The level is read now and copied into the callback, which may run only after the sweep; by
    // then it no longer depends on what Scenes reports.
    const auto at = s ? s->ActualLevel() : std::pair<int, int>{0, 0};
    auto go = [at] {
        if (Scenes* scenes = Scenes::sharedInstance) scenes->ReturnToMap(at.first, at.second);
    };
    DissolvePanelController* overlay = DissolvePanelController::sharedInstance;
    if (overlay && overlay->isActiveAndEnabled()) {
        // The sweep runs on real time: the pause still holds the scale at 0 until the map replaces the stage.
        m_leaving = true;
        overlay->SetInvertEffect(true);
        // LeavePause waits for the callback, so m_leaving is set separately above to refuse a
        // second press during the sweep.
        overlay->InitEffect(at.first, at.second, false, [this, go] {
            LeavePause();
            go();
        }, true);
        return;
    }
    // With no active overlay there is nothing to wait for, and the map is asked for at once.
    LeavePause();
    go();
}

void PauseMenuGUIController::ExitMainMenu() {
    if (m_leaving) return;
    LeavePause();
    DissolvePanelController::LoadSceneCovered("MainMenu", true);
}

bool PauseMenuGUIController::GoToNextScene() {
    Scenes* s = Scenes::sharedInstance;
    if (!s) return false;
    // A move refused while a stage scene unloads must not move the map's selector either.
    if (s->m_Unloading) {
        engine::Log::Warning("PauseMenuGUIController: the next stage was asked for while a stage unloads; ignored");
        return false;
    }
    s->NextScene(false);
    // Counted only after the unloading test has passed, so a refused move leaves the number as it
    // was.
    s->m_LastHistoryLevel += 1;
    return true;
}

void PauseMenuGUIController::LoadNextScene() {
    if (m_leaving) return;
    LeavePause();
    Scenes* s = Scenes::sharedInstance;
    if (s && s->PhotoUnlock()) {
        // Cleared before the panel opens, so one unlock shows the feather panel once.
        s->SetPhotoUnlock(false);
        SetPanelShown(m_completePanel.get(), false);
        // When the panel takes the action, the move waits until it is accepted, and m_leaving
        // stays set meanwhile. Without a panel the code falls through and moves on directly.
        if (ShowFeatherUnlockPanel(true, [] { GoToNextScene(); })) return;
    }
    // Refused: the button may be pressed again.
    if (!GoToNextScene()) m_leaving = false;
}

void PauseMenuGUIController::Retry() {
    if (m_leaving) return;
    LeavePause();
    Scenes* s = Scenes::sharedInstance;
    if (!s) return;
    if (s->PhotoUnlock()) {
        s->SetPhotoUnlock(false);
        SetPanelShown(m_completePanel.get(), false);
        // Scenes is looked up again when the panel is accepted, as the pointer held here may be
        // out of date by then.
        if (ShowFeatherUnlockPanel(true, [] {
                if (Scenes* scenes = Scenes::sharedInstance) scenes->RetryScene();
            }))
            return;
    }
    // Reached with no unlock pending, or when no feather panel could take the action.
    s->RetryScene();
}

}  // namespace ozla
