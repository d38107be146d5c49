#include "game/ui/extras/deruze_box_scroll_view_controller.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/extras/deruze_box_button_controller.hpp"
#include "game/ui/extras/deruze_box_group_stages_panel.hpp"
#include "game/ui/map/map_pop_up_controller.hpp"

namespace ozla {

namespace {
constexpr int kGroupSize = 5;
// Canvas units kept beyond a row when it scrolls into view: the raised button's ring reaches 34 past the row, and
// the rest keeps it off the view's edge (as much room as the scene leaves above the first row).
constexpr float kRingMargin = 50.f;
}

void DeruzeBoxScrollViewController::Start() { Build(); }

void DeruzeBoxScrollViewController::Build() {
    if (m_built) return;
    m_built = true;
    if (!m_scrollRect) m_scrollRect = GetComponentInParent<engine::ScrollRect>(true);
    if (MapPopUpController* popup = m_popup.get()) popup->entity().SetActive(false);
    const Scenes* scenes = Scenes::sharedInstance;
    engine::Engine* e = engine::Engine::Current();
    if (!scenes || !e) {
        engine::Log::Warning("extra stages: no scene flow; the panel stays empty");
        return;
    }
    int n = 0;
    const std::vector<WorldInfo>& worlds = scenes->GetWorldInfo();
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        if (worlds[w].worldType() != WorldType::DeruzeBox) continue;
        if (n++ != static_cast<int>(m_difficulty)) continue;
        const int stages = static_cast<int>(worlds[w].m_ScenesInfo.size());
        for (int s = 0; s < stages; ++s) {
            if (s % kGroupSize == 0) {
                engine::Entity* copy = e->Instantiate(m_groupStagesPrefab, &transform());
                DeruzeBoxGroupStagesPanel* group = copy ? copy->GetComponent<DeruzeBoxGroupStagesPanel>() : nullptr;
                if (!group) {
                    engine::Log::Error("extra stages: the group template '" + m_groupStagesPrefab.path + "' gives no DeruzeBoxGroupStagesPanel");
                    if (copy) engine::Destroy(copy);
                    return;
                }
                group->SetIndex(s / kGroupSize);
                group->SetPanelParent(this);
                m_groupStagesPanel.emplace_back(group);
            }
            m_groupStagesPanel.back()->AddStageButton(static_cast<int>(w), s, m_difficulty, m_popup);
        }
    }
}

void DeruzeBoxScrollViewController::LateUpdate() {
    const engine::EventSystem* events = engine::EventSystem::current();
    const engine::Entity* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (selected == m_lastSelected) return;
    m_lastSelected = selected;
    if (!selected || !selected->GetComponent<DeruzeBoxButtonController>()) return;
    for (const engine::Transform* t = selected->transform().parent(); t; t = t->parent())
        if (t == &transform()) {
            ScrollToShow(*selected);
            return;
        }
}

void DeruzeBoxScrollViewController::ScrollToShow(const engine::Entity& _button) {
    engine::ScrollRect* scroll = m_scrollRect.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    engine::RectTransform* view = scroll ? scroll->viewport() : nullptr;
    // The button's whole row comes into view: its margin leaves room for the raised, selected button.
    const DeruzeBoxButtonController* controller = _button.GetComponent<DeruzeBoxButtonController>();
    const DeruzeBoxGroupStagesPanel* group = controller ? controller->GetComponentInParent<DeruzeBoxGroupStagesPanel>() : nullptr;
    const engine::RectTransform* button = group ? group->entity().GetComponent<engine::RectTransform>() : _button.GetComponent<engine::RectTransform>();
    if (!content || !view || !button) return;
    const engine::UiRect v = view->screenRect(), c = content->screenRect();
    const float range = c.height - v.height;
    if (range <= 0.f) return;
    // A little beyond the row too, for the selector ring around the raised button.
    const float margin = kRingMargin * button->screenScale().y;
    const engine::UiRect row = button->screenRect();
    const float top = row.max().y + margin, bottom = row.min().y - margin;
    // Screen y grows upwards, and so does the normalised position: a button above the view needs a higher one.
    float shift = 0.f;
    if (top > v.max().y) shift = top - v.max().y;
    else if (bottom < v.min().y) shift = bottom - v.min().y;
    if (shift == 0.f) return;
    scroll->SetVerticalNormalizedPosition(std::clamp(scroll->verticalNormalizedPosition() + shift / range, 0.f, 1.f));
}

DeruzeBoxButtonController* DeruzeBoxScrollViewController::GetButton(int _group, int _stage) const {
    if (_group < 0 || _group >= static_cast<int>(m_groupStagesPanel.size())) return nullptr;
    const DeruzeBoxGroupStagesPanel* group = m_groupStagesPanel[static_cast<std::size_t>(_group)].get();
    return group ? group->GetStageButton(_stage) : nullptr;
}

void DeruzeBoxScrollViewController::ResetSelector() {
    // The scroll views may wake after the difficulty screen asks for the opening position.
    Build();
    Scenes* scenes = Scenes::sharedInstance;
    const int last = scenes ? scenes->m_LastDeruzeLevel : -1;
    int group = 0, stage = 0, a = -1;
    if (last >= 0) {
        int t = last >= kGroupSize * static_cast<int>(m_groupStagesPanel.size()) ? 0 : last;
        // Step down to the nearest stage the selection may rest on; none down to stage 0 opens at the top.
        for (; t >= 0; --t) {
            const DeruzeBoxButtonController* button = GetButton(t / kGroupSize, t % kGroupSize);
            if (button && button->Selectable()) break;
        }
        if (t >= 0) {
            group = t / kGroupSize;
            stage = t % kGroupSize;
        }
        a = group - 1;
    }
    if (scenes && last >= 0) scenes->m_LastDeruzeLevel = 0;
    m_ActualGroup = group;
    m_ActualStage = stage;
    // Top for the first two groups, a third lower for each further one; past the end of the content stays at the
    // bottom instead of scrolling beyond it.
    const float position = std::clamp(1.f - static_cast<float>(std::min(std::max(0, a), 5)) / 3.f, 0.f, 1.f);
    if (engine::ScrollRect* scroll = m_scrollRect.get()) scroll->SetVerticalNormalizedPosition(position);
    // Keys and pads start on that stage.
    DeruzeBoxButtonController* button = GetButton(group, stage);
    engine::EventSystem* events = engine::EventSystem::current();
    if (button && button->Selectable() && events) events->SetSelectedGameObject(&button->entity());
}

}  // namespace ozla
