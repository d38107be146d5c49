/*
 * Builds the map once at start, then follows the selection every frame. Building walks the world
 * catalogue and the list of places side by side, copies a point template for each place it uses,
 * fills it from the save and collects the unlocked points in m_Stages, which the scrolling and
 * selection code indexes. It then picks the opening scroll. Later the selector ring moves to the
 * selected point and the view scrolls just far enough to keep it visible. While m_isReturnUnlock
 * is false the scroll is capped, so the flag is read from the save before anything scrolls.
 */
#include "game/ui/map/map_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/framework/selection.hpp"
#include "game/ui/map/map_pop_up_controller.hpp"
#include "game/ui/map/map_stage_controller.hpp"

namespace ozla {

namespace {

// The story world whose stages lie above the rocks.
constexpr int kWorldBehindRocks = 5;
// Canvas units between the selector ring and the edge of the view.
constexpr float kRingGap = 12.f;

engine::Button* PointButton(MapStageController* _point) { return _point ? _point->GetComponent<engine::Button>() : nullptr; }

}  // namespace

void MapController::Start() { Build(); }

void MapController::Build() {
    AutoSaveController& save = AutoSaveController::SharedInstance();
    if (!m_MapTransform.get()) m_MapTransform = &entity();
    SetRockOffset(m_initialValue);
    // Read before the loop below can set the same flag in the save. On the visit that opens the
    // upper map this is still false, so the rocks are switched on and there is something to
    // dissolve.
    m_isReturnUnlock = save.GetReturnMapUnlock();
    if (MapPopUpController* popup = m_popup.get()) popup->entity().SetActive(false);
    if (engine::Image* rocks = m_rockImage.get()) rocks->entity().SetActive(!m_isReturnUnlock);

    // A first visit opens the tutorial's marker.
    if (save.GetLastWorld() == 0 && save.GetLastStage() == 0) save.UpdateStageUnlockInfo(0, 0, true, true);

    m_TotalUnlocked = 0;
    m_Stages.clear();
    const Scenes* scenes = Scenes::sharedInstance;
    if (!scenes) engine::Log::Warning("MapController: no world catalogue; the map stays empty");
    // Stands in for a missing catalogue, so the loop makes no turns and the steps after it need no
    // special case. It has to outlive the reference bound to it.
    const std::vector<WorldInfo> none;
    const std::vector<WorldInfo>& worlds = scenes ? scenes->GetWorldInfo() : none;
    const int positions = static_cast<int>(m_mapStagesPoints.size());
    // p is the next free place, k the index of the last marker placed (-1 before the first) and h
    // the number of story worlds passed.
    int p = 0, k = -1, h = 0;
    bool markerSinceStory = false;
    auto cloud = [this](int _i) -> engine::Animator* {
        return _i >= 0 && _i < static_cast<int>(m_cloudsAnimators.size()) ? m_cloudsAnimators[_i].get() : nullptr;
    };
    for (int w = 0; w < static_cast<int>(worlds.size()); ++w) {
        const WorldType type = worlds[w].worldType();
        // Tutorial worlds in a row share one marker: the second one fails this test and is then
        // skipped as not being a story world. A story world in between allows a new marker.
        if (type == WorldType::Tutorial && !markerSinceStory) {
            // More markers than places: the extra ones get no point, like stages past the last place.
            if (p >= positions) {
                engine::Log::Warning("MapController: no map place left for the marker of world " + std::to_string(w));
                continue;
            }
            MapStageController* marker = CreatePoint(m_markerPointTemplate, p);
            const bool unlocked = save.GetStageUnlockInfo(w, 0);
            // k and p advance even when the copy failed, so one bad point does not shift the
            // numbers or clouds of those after it.
            k += 1;
            if (marker) {
                marker->SetValues(unlocked, save.GetStagePassedInfo(w, 0), save.GetStageCollectableInfo(w, 0), w, 0, m_popup.get(), p, true);
                if (unlocked) {
                    m_TotalUnlocked += 1;
                    m_Stages.emplace_back(marker);
                    // Markers pick their cloud by k and story worlds by h. The two agree while one
                    // marker precedes each story world: the first marker (k = 0) plays the
                    // clearing of cloud 0, and the first story world (h = 0) removes it once its
                    // first stage is open.
                    if (engine::Animator* c = cloud(k)) c->SetTrigger("Despejar");
                }
            }
            p += 1;
            markerSinceStory = true;
            continue;
        }
        if (type != WorldType::History) continue;
        const int ordinal = h + 1;
        // Stages beyond the last place are dropped without a warning.
        for (int s = 0; s < worlds[w].totalScenes() && p < positions; ++s) {
            MapStageController* point = CreatePoint(m_stagePointTemplate, p);
            const bool unlocked = save.GetStageUnlockInfo(w, s);
            if (point) {
                // p - k numbers the stages from 1 and leaves markers out. With a marker at place
                // 0, the stage at place 1 gets 1 - 0 = 1; after ten stages and a second marker at
                // place 11, the stage at place 12 gets 12 - 1 = 11.
                point->SetValues(unlocked, save.GetStagePassedInfo(w, s), save.GetStageCollectableInfo(w, s), w, s, m_popup.get(), p - k, false);
                if (unlocked) {
                    m_TotalUnlocked += 1;
                    if (s == 0)
                        if (engine::Animator* c = cloud(h)) c->entity().SetActive(false);
                    m_Stages.emplace_back(point);
                }
            }
            // The fifth story world has at least four worlds before it, so w - 1 is a valid index.
            // Setting the flag in the save below makes this test fail for the world's remaining
            // stages and on later visits.
            if (ordinal == kWorldBehindRocks && save.GetStageUnlockInfo(w - 1, 0) && !save.GetReturnMapUnlock()) {
                ActiveReturnMapAnimation(w);
                save.UpdateReturnMapUnlock(true, true);
            }
            p += 1;
        }
        h += 1;
        markerSinceStory = false;
    }

    // A selector switched off (the touch flavour) counts as none.
    engine::Entity* selector = m_Selector.get();
    if (selector && selector->activeInHierarchy()) {
        // Only unlocked points were counted, so this is the index of the last entry in m_Stages,
        // or 0 when there is none.
        m_LevelWithSelector = std::max(0, m_TotalUnlocked - 1);
        selector->transform().SetAsLastSibling();
    } else if (!m_Stages.empty() && positions > 0 && m_mapStagesPoints.front().get() && m_mapStagesPoints.back().get()) {
        // The view starts where the open road ends. A map of one place (or of places on one line) has no span.
        float first = 0.f, last = 0.f, at = 0.f;
        if (ContentFraction(*m_mapStagesPoints.front().get(), first) && ContentFraction(*m_mapStagesPoints.back().get(), last) &&
            ContentFraction(m_Stages.back()->entity(), at))
            SetScroll(OpeningScroll(first, last, at));
    }
    for (const engine::Ref<engine::Animator>& c : m_cloudsAnimators)
        if (engine::Animator* a = c.get()) a->entity().transform().SetAsLastSibling();

    // Comes after the choices above and overrides them: returning from a stage centres the point
    // it was entered from. A negative value means no map point was remembered.
    if (scenes && scenes->m_LastHistoryLevel >= 0 && !m_Stages.empty()) {
        // A point past the open ones (a save changed since, a damaged value) opens on the last open point.
        const int index = std::min(scenes->m_LastHistoryLevel, static_cast<int>(m_Stages.size()) - 1);
        CentreOn(index);
        m_LevelWithSelector = index;
        float y = 0.f;
        if (MapStageController* point = m_Stages[index].get()) ContentFraction(point->entity(), y);
        engine::Log::Info("LastLevel: " + std::to_string(index) + " of " + std::to_string(m_Stages.size()) + " at " + std::to_string(y));
        engine::Log::Info("LastLevel Ppos y : " + std::to_string(m_scrollRect.get() ? m_scrollRect->verticalNormalizedPosition() : 0.f));
    }
    // Moves the index off a point that cannot be selected, and gives -1 when the map has none.
    m_LevelWithSelector = SelectablePoint(m_LevelWithSelector);
}

// _position is not checked here, so callers keep it below the number of places. A null result
// means no usable point; callers still move on to the next place.
MapStageController* MapController::CreatePoint(const engine::TemplateRef& _template, int _position) {
    engine::Entity* place = m_mapStagesPoints[_position].get();
    engine::Entity* parent = m_MapTransform.get();
    engine::Engine* engine = engine::Engine::Current();
    if (!place || !parent || !engine) return nullptr;
    engine::Entity* copy = engine->Instantiate(_template, &parent->transform(), true);
    if (!copy) {
        engine::Log::Warning("MapController: cannot copy the point template '" + _template.path + "'");
        return nullptr;
    }
    // Named by place, so tools and plans can find a point by its path ("Canvas/*/Point_*").
    copy->SetName("Point_" + std::to_string(_position));
    // Takes over anchors and position but not size, which stays the template's. Anchored positions
    // are relative to the parent, so the point lands on its place only if both parents are laid
    // out alike.
    if (engine::RectTransform* to = engine::RectTransform::Of(*copy))
        if (const engine::RectTransform* from = engine::RectTransform::Of(*place)) {
            to->SetAnchorMin(from->anchorMin());
            to->SetAnchorMax(from->anchorMax());
            to->SetAnchoredPosition(from->anchoredPosition());
        }
    MapStageController* point = copy->GetComponent<MapStageController>();
    if (!point) {
        engine::Log::Warning("MapController: the point template '" + _template.path + "' has no MapStageController");
        return nullptr;
    }
    // The index the point will have if the caller adds it to m_Stages. A locked point is not
    // added, so it shares its number with the next unlocked one; FollowSelection compares the
    // pointers to tell them apart.
    point->m_Index = static_cast<int>(m_Stages.size());
    return point;
}

// Searches downwards first, so the selection falls back to an earlier stage before a later one.
// With five points, index 3 and points 3 and 2 unusable, the result is 1.
int MapController::SelectablePoint(int _index) const {
    const int count = static_cast<int>(m_Stages.size());
    if (count == 0) return -1;
    auto usable = [this](int _i) {
        const MapStageController* p = m_Stages[_i].get();
        return p && p->IsUnlock();
    };
    const int from = std::clamp(_index, 0, count - 1);
    for (int i = from; i >= 0; --i)
        if (usable(i)) return i;
    for (int i = from + 1; i < count; ++i)
        if (usable(i)) return i;
    return -1;
}

float MapController::OpeningScroll(float _first, float _last, float _at) {
    const float span = _last - _first;
    // Written as a negated comparison so that a NaN span is caught too.
    if (!(std::abs(span) > 1e-6f) || !std::isfinite(span) || !std::isfinite(_at)) return 0.f;
    // Also works when the path runs downwards, since both signs flip: first 0.9, last 0.1 and
    // point 0.3 give -0.6 / -0.8 = 0.75.
    return std::clamp((_at - _first) / span, 0.f, 1.f);
}

bool MapController::ContentFraction(const engine::Entity& _e, float& _fraction) const {
    const engine::ScrollRect* scroll = m_scrollRect.get();
    const engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    const engine::RectTransform* rt = engine::RectTransform::Of(_e);
    if (!content || !rt) return false;
    const engine::UiRect c = content->screenRect();
    if (c.height <= 0.f) return false;
    // Both rectangles are in screen space, so the current scroll cancels out. Content from y =
    // -200 with height 2000 and a centre at 300 gives 500 / 2000 = 0.25. The result is not
    // clamped.
    _fraction = (rt->screenRect().center().y - c.y) / c.height;
    return true;
}

float MapController::CentredScroll(float _fraction) const {
    const engine::ScrollRect* scroll = m_scrollRect.get();
    const engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    const engine::RectTransform* view = scroll ? (scroll->viewport() ? scroll->viewport() : engine::RectTransform::Of(scroll->entity())) : nullptr;
    if (!content || !view) return 0.f;
    const float contentHeight = content->screenRect().height;
    if (contentHeight <= 0.f) return 0.f;
    const float viewFraction = view->screenRect().height / contentHeight;
    // Content no taller than the view does not scroll.
    if (viewFraction >= 1.f) return 0.f;
    // Scroll 0 to 1 moves the view's bottom edge over 1 - viewFraction of the content. With a view
    // of 0.25, a point at 0.5 gives 0.375 / 0.75 = 0.5, and one at 0.95 gives 1.1, clamped to 1.
    return std::clamp((_fraction - viewFraction * 0.5f) / (1.f - viewFraction), 0.f, 1.f);
}

void MapController::CentreOn(int _index) {
    if (_index < 0 || _index >= static_cast<int>(m_Stages.size())) return;
    MapStageController* point = m_Stages[_index].get();
    float fraction = 0.f;
    if (point && ContentFraction(point->entity(), fraction)) SetScroll(CentredScroll(fraction));
}

// Scrolls by the least amount that brings the point inside the margins, and not at all if it is
// already there; CentreOn moves it to the middle instead.
void MapController::KeepInView(int _index) {
    engine::ScrollRect* scroll = m_scrollRect.get();
    if (!scroll || _index < 0 || _index >= static_cast<int>(m_Stages.size())) return;
    MapStageController* point = m_Stages[_index].get();
    const engine::RectTransform* content = scroll->content();
    const engine::RectTransform* view = scroll->viewport() ? scroll->viewport() : engine::RectTransform::Of(scroll->entity());
    float fraction = 0.f;
    if (!point || !content || !view || !ContentFraction(point->entity(), fraction)) return;
    // Above zero here, because ContentFraction has already refused flat content.
    const float contentHeight = content->screenRect().height;
    const float viewFraction = view->screenRect().height / contentHeight;
    if (viewFraction >= 1.f) return;
    // In screen pixels first: the ring around the point stays whole inside the view, a little off its edges.
    const float unit = content->screenScale().y;
    float margin = static_cast<float>(m_selectorBias) * unit;
    if (const engine::Entity* selector = m_Selector.get())
        if (const engine::RectTransform* ring = engine::RectTransform::Of(*selector))
            margin = std::max(margin, ring->screenRect().height * 0.5f + kRingGap * unit);
    const float topMargin = margin + std::max(0.f, m_topInset) * unit;
    // As fractions of the content; a view too short for both keeps the point in its middle.
    const float low = std::min(margin / contentHeight, viewFraction * 0.5f);
    // Takes at most what low leaves of the view, so the two margins never overlap and the tests
    // below cannot both hold.
    const float high = std::min(topMargin / contentHeight, viewFraction - low);
    // The content fraction at the view's bottom edge. With a view of 0.25, margins of 0.04 and
    // scroll 0.4, the view spans 0.3 to 0.55. A point at 0.6 needs 0.64 at the top, so bottom
    // becomes 0.39 and the scroll 0.39 / 0.75 = 0.52.
    float bottom = scroll->verticalNormalizedPosition() * (1.f - viewFraction);
    if (fraction - low < bottom) bottom = fraction - low;
    else if (fraction + high > bottom + viewFraction) bottom = fraction + high - viewFraction;
    else return;
    SetScroll(std::clamp(bottom / (1.f - viewFraction), 0.f, 1.f));
}

// The scrolls this class computes pass through here and get the rock cap; LateUpdate applies the
// same cap to movement from elsewhere, such as dragging.
void MapController::SetScroll(float _normalised) {
    engine::ScrollRect* scroll = m_scrollRect.get();
    if (!scroll) return;
    if (!m_isReturnUnlock) _normalised = std::min(_normalised, kRockScrollCap);
    scroll->SetVerticalNormalizedPosition(_normalised);
}

bool MapController::PopUpShown() const {
    const MapPopUpController* popup = m_popup.get();
    return popup && popup->entity().activeInHierarchy();
}

void MapController::Update() {
    OwnInputManager* input = OwnInputManager::sharedInstance;
    // Back closes the pop-up first; the map's own back button (later in the scene) finds the press taken.
    if (PopUpShown() && input && input->BackButton() && engine::EventSystem::ConsumePress(engine::EventSystem::PressKind::Cancel))
        m_popup->ShowPopUp(false);
    // Runs after the pop-up check, so a pop-up closed just now no longer holds it back.
    FollowSelection();
}

void MapController::FollowSelection() {
    engine::Entity* selector = m_Selector.get();
    if (!selector || !selector->activeInHierarchy() || PopUpShown()) return;
    // Looked up once: a search by tag walks every entity, and this runs every frame.
    if (!m_events.get()) m_events = SelectionSystem();
    engine::EventSystem* events = m_events.get();
    engine::Entity* current = events ? events->currentSelectedGameObject() : nullptr;
    int index = -1;
    if (MapStageController* point = current ? current->GetComponent<MapStageController>() : nullptr)
        if (point->m_Index >= 0 && point->m_Index < static_cast<int>(m_Stages.size()) && m_Stages[point->m_Index].get() == point)
            index = point->m_Index;
    if (index < 0) {
        // Nothing on the map selected (the start, a closed pop-up, a tap on the background): back to the point.
        index = SelectablePoint(m_LevelWithSelector);
        if (index < 0) return;
        if (engine::Button* b = PointButton(m_Stages[index].get()); b && events && events->isActiveAndEnabled()) {
            events->SetFirstSelectedGameObject(&b->entity());
            b->OnSelect(nullptr);
            b->Select();
        }
    }
    // Remembered so that losing the selection, for example to the pop-up, returns to this point.
    m_LevelWithSelector = index;
    // Not null: the index comes either from a match with a live point or from SelectablePoint.
    MapStageController* point = m_Stages[index].get();
    // Scrolls only when the selection changes; doing so every frame would pull the map back while
    // the player drags it.
    if (index != m_followed) {
        m_followed = index;
        KeepInView(index);
    }
    const engine::RectTransform* from = engine::RectTransform::Of(point->entity());
    engine::RectTransform* to = engine::RectTransform::Of(*selector);
    if (from && to && to->anchoredPosition() != from->anchoredPosition()) {
        to->SetAnchorMin(from->anchorMin());
        to->SetAnchorMax(from->anchorMax());
        to->SetAnchoredPosition(from->anchoredPosition());
    }
}

void MapController::LateUpdate() {
    engine::ScrollRect* scroll = m_scrollRect.get();
    // The rocks close the upper map: however it is dragged, the view stops below them.
    if (scroll && !m_isReturnUnlock && scroll->verticalNormalizedPosition() > kRockScrollCap) {
        scroll->SetVerticalNormalizedPosition(kRockScrollCap);
    }
}

void MapController::ActiveReturnMapAnimation(int) {
    // Ends an earlier run first, so two routines do not write the same offset.
    m_rockRoutine.Stop();
    if (isActiveAndEnabled()) m_rockRoutine = StartRoutine(DissolveRocks());
    else m_isReturnUnlock = true;
}

void MapController::SetRockOffset(float _value) {
    if (engine::Image* rocks = m_rockImage.get()) rocks->material().SetFloat("_DissolveMaskOffset", _value);
}

engine::Routine MapController::DissolveRocks() {
    // Set before the first wait, which lifts the scroll cap while the rocks are still fading.
    m_isReturnUnlock = true;
    if (engine::Entity* panel = m_rockNoTouchPanel.get()) panel->SetActive(true);
    co_await engine::WaitSeconds{m_timeToStartDissapear};
    const float length = m_timeToDissapear;
    // A length of zero or less skips the loop, so the division is never by zero. With the default
    // values, t = 1.5 of 3 gives an offset halfway between -350 and -140, which is -245.
    for (float t = 0.f; t < length; t += engine::Time::deltaTime()) {
        SetRockOffset(glm::mix(m_initialValue, m_finalValue, t / length));
        co_await engine::NextFrame{};
    }
    // The loop stops before t / length reaches 1, so the end value is set here.
    SetRockOffset(m_finalValue);
    if (engine::Image* rocks = m_rockImage.get()) rocks->entity().SetActive(false);
    if (engine::Entity* panel = m_rockNoTouchPanel.get()) panel->SetActive(false);
}

}  // namespace ozla
