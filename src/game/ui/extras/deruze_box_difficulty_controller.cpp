/*
 * Keeps one of three difficulty panels in front on the extra-stage screen and shows fading arrow
 * hints after a change. Start looks up the scroll views before it picks the opening panel, because
 * selecting a panel also resets the scroll view inside it. Tabs, the harder-button and Start all
 * go through SelectPanel, which keeps the index and the front panel in step and restarts the fade.
 */
#include "game/ui/extras/deruze_box_difficulty_controller.hpp"

#include <algorithm>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/extras/deruze_box_scroll_view_controller.hpp"

namespace ozla {

DeruzeBoxDifficultyController* DeruzeBoxDifficultyController::sharedInstance = nullptr;

void DeruzeBoxDifficultyController::Awake() { sharedInstance = this; }

void DeruzeBoxDifficultyController::OnDestroy() {
    // A newer instance may already have taken the pointer in its Awake; the old one must not clear
    // it.
    if (sharedInstance == this) sharedInstance = nullptr;
}

void DeruzeBoxDifficultyController::Start() {
    auto find = [](const engine::Ref<engine::Entity>& _panel) -> engine::Ref<DeruzeBoxScrollViewController> {
        engine::Entity* panel = _panel.get();
        return panel ? panel->GetComponentInChildren<DeruzeBoxScrollViewController>(true) : nullptr;
    };
    m_easyTBG = find(m_easyPanel);
    m_middleTBG = find(m_middlePanel);
    m_hardTBG = find(m_hardPanel);

    // Back from an extra stage, the panel of its world comes first.
    int start = 0;
    // With no scene flow, or when the current level is not in an extra world, the easy panel
    // opens. If the extra worlds start at index 6, world 8 opens panel 2, world 7 panel 1 and
    // world 6 panel 0.
    if (const Scenes* scenes = Scenes::sharedInstance) {
        const int world = scenes->ActualLevel().first;
        const WorldInfo* info = scenes->GetWorld(world);
        if (info && info->worldType() == WorldType::DeruzeBox) {
            if (world == scenes->StartDeruzeBoxIndex() + 2) start = 2;
            else if (world == scenes->StartDeruzeBoxIndex() + 1) start = 1;
        }
    }
    // SelectPanel returns early when the panel is missing, so the index is set here first.
    m_index = start;
    SelectPanel(start);
}

engine::Entity* DeruzeBoxDifficultyController::Panel(int _difficulty) const {
    switch (_difficulty) {
        case 0: return m_easyPanel.get();
        case 1: return m_middlePanel.get();
        case 2: return m_hardPanel.get();
        default: return nullptr;
    }
}

DeruzeBoxScrollViewController* DeruzeBoxDifficultyController::ScrollView(int _difficulty) const {
    switch (_difficulty) {
        case 0: return m_easyTBG.get();
        case 1: return m_middleTBG.get();
        case 2: return m_hardTBG.get();
        default: return nullptr;
    }
}

// Null until a selection has succeeded, as m_front starts at -1.
engine::Entity* DeruzeBoxDifficultyController::FrontPanel() const { return Panel(m_front); }

void DeruzeBoxDifficultyController::SelectPanel(Difficulty _difficulty) {
    const int d = static_cast<int>(_difficulty);
    engine::Entity* panel = Panel(d);
    // A missing panel leaves the index, the front panel and the arrows as they were.
    if (!panel) {
        engine::Log::Warning("extra stages: no panel for difficulty " + std::to_string(d));
        return;
    }
    // Tabs select panels directly, so the harder-button goes on from the panel in front.
    m_index = d;
    m_front = d;
    panel->transform().SetAsLastSibling();
    // ResetSelector uses up the stored last stage and sets it to 0, so a panel selected later
    // opens from stage 0 until a new one is stored.
    if (DeruzeBoxScrollViewController* scroll = ScrollView(d)) scroll->ResetSelector();
    if (m_animtedArrows) {
        m_timer = 0.f;
        SetArrowsAlpha(1.f);
        m_showArrows = true;
        // FadeArrows counts in the shared m_timer, so the old routine has to stop or two would
        // advance it together. On an inactive screen the arrows stay opaque and no fade starts.
        m_fade.Stop();
        if (isActiveAndEnabled()) m_fade = StartRoutine(FadeArrows());
    }
}

void DeruzeBoxDifficultyController::IncreaseDifficulty() {
    // No wrap-around: with a length of 3, index 2 gives min(3, 2) = 2, and the hardest panel is
    // selected again, scroll reset included.
    m_index = std::min(m_index + 1, m_LengthDif - 1);
    SelectPanel(m_index);
}

void DeruzeBoxDifficultyController::SetArrowsAlpha(float _alpha) {
    for (engine::Image* arrow : {m_UpArrow.get(), m_DownArrow.get()})
        if (arrow) arrow->SetColor({1.f, 1.f, 1.f, _alpha});
}

engine::Routine DeruzeBoxDifficultyController::FadeArrows() {
    // With 1 second of waiting and 1 of fading, end is 2 and a timer of 1.25 gives alpha 0.75. A
    // fade length of 0 never reaches the division, since no timer value passes both tests.
    const float end = m_timeToStartDisappear + m_timeToDisappear;
    while (m_timer < end) {
        co_await engine::NextFrame{};
        m_timer += engine::Time::deltaTime();
        if (m_timer >= m_timeToStartDisappear && m_timer < end)
            SetArrowsAlpha(1.f - (m_timer - m_timeToStartDisappear) / m_timeToDisappear);
    }
    SetArrowsAlpha(0.f);
    m_showArrows = false;
}

}  // namespace ozla
