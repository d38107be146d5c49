#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/template_ref.hpp"

namespace engine {
class Animator;
class Entity;
class EventSystem;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace ozla {

class MapPopUpController;
class MapStageController;

/// The world map: builds one point per story stage and one marker per tutorial-type world from the save, hides
/// the locked ones, clears the clouds of the open worlds, keeps the rocks over the upper map until the world
/// before the fifth story world opens (then dissolves them once), and opens on the last point played. With a
/// selector (keys and pads) the selected point stays in view.
class MapController : public engine::Behaviour {
public:
    engine::Ref<engine::Image> m_rockImage;
    engine::Ref<engine::Entity> m_rockNoTouchPanel;
    engine::TemplateRef m_stagePointTemplate;
    engine::TemplateRef m_markerPointTemplate;
    engine::Ref<MapPopUpController> m_popup;
    /// Where the points go, in path order.
    std::vector<engine::Ref<engine::Entity>> m_mapStagesPoints;
    engine::Ref<engine::ScrollRect> m_scrollRect;
    /// Clouds, in path order.
    std::vector<engine::Ref<engine::Animator>> m_cloudsAnimators;
    float m_timeToStartDissapear = 1.f;
    float m_timeToDissapear = 3.f;
    /// Parent of the created points; this entity when unset.
    engine::Ref<engine::Entity> m_MapTransform;
    engine::Ref<engine::Entity> m_Selector;
    int m_LevelWithSelector = 0;
    int m_TotalUnlocked = 0;
    /// Canvas units kept between the selected point and the edge of the view, at the least; more when the selector
    /// ring needs them to stay whole inside it.
    int m_selectorBias = 80;
    /// Canvas units at the top of the view that the point and its ring stay clear of (the header over the map).
    float m_topInset = 0.f;
    /// The unlocked points, in path order.
    std::vector<engine::Ref<MapStageController>> m_Stages;
    float m_initialValue = -350.f;
    float m_finalValue = -140.f;
    bool m_isReturnUnlock = false;

    /// Highest normalised scroll while the rocks close the upper map.
    static constexpr float kRockScrollCap = 0.475f;

    /// Starts the rock dissolve (the argument is not used).
    void ActiveReturnMapAnimation(int _lastStage);
    /// The unlocked point nearest at or below `_index` that still exists, else the nearest above; -1 when none.
    int SelectablePoint(int _index) const;
    /// Scrolls the map so that point `_index` of m_Stages shows at the middle of the view (as far as it goes).
    void CentreOn(int _index);
    /// The opening scroll without a selector: where point `_at` lies between the first and the last place (all as
    /// heights on the map), in 0..1; 0 when the places have no span (one place, or all on one line).
    static float OpeningScroll(float _first, float _last, float _at);
    /// Normalised vertical scroll that puts the content's height fraction `_fraction` at the middle of the view.
    float CentredScroll(float _fraction) const;
    /// Whether the rock dissolve is running.
    bool IsDissolvingRocks() const { return m_rockRoutine.IsRunning(); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Build();
    MapStageController* CreatePoint(const engine::TemplateRef& _template, int _position);
    void FollowSelection();
    void KeepInView(int _index);
    void SetScroll(float _normalised);
    /// Height fraction (0 bottom, 1 top) of an element's centre on the scrolled content; false without content.
    bool ContentFraction(const engine::Entity& _e, float& _fraction) const;
    engine::Routine DissolveRocks();
    void SetRockOffset(float _value);
    bool PopUpShown() const;

    engine::RoutineHandle m_rockRoutine;
    engine::Ref<engine::EventSystem> m_events;
    int m_followed = -1;
};

}  // namespace ozla
