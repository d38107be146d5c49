#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/shared/shared_types.hpp"

namespace engine {
class Entity;
class Image;
}  // namespace engine

namespace ozla {

class DeruzeBoxScrollViewController;

/// The extra-stage screen: one of the three difficulty panels in front (the one of the extra stage last played),
/// with the arrows hinting at the others fading out after every change. Shared instance while it lives.
class DeruzeBoxDifficultyController : public engine::Behaviour {
public:
    static DeruzeBoxDifficultyController* sharedInstance;

    engine::Ref<engine::Entity> m_easyPanel;
    engine::Ref<engine::Entity> m_middlePanel;
    engine::Ref<engine::Entity> m_hardPanel;
    /// The scroll view inside each panel, found before the first frame.
    engine::Ref<DeruzeBoxScrollViewController> m_easyTBG;
    engine::Ref<DeruzeBoxScrollViewController> m_middleTBG;
    engine::Ref<DeruzeBoxScrollViewController> m_hardTBG;
    engine::Ref<engine::Image> m_UpArrow;
    engine::Ref<engine::Image> m_DownArrow;
    bool m_animtedArrows = true;
    /// Seconds before the arrows start to fade, and the fade's length.
    float m_timeToStartDisappear = 1.f;
    float m_timeToDisappear = 1.f;
    float m_timer = 0.f;
    bool m_showArrows = true;
    int m_LengthDif = 3;
    int m_index = 0;

    /// Brings panel `_difficulty` to the front and opens it on the stage last played.
    void SelectPanel(Difficulty _difficulty);
    void SelectPanel(int _difficulty) { SelectPanel(static_cast<Difficulty>(_difficulty)); }
    /// The next harder panel; the hardest stays.
    void IncreaseDifficulty();
    /// The panel in front, or null.
    engine::Entity* FrontPanel() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Entity* Panel(int _difficulty) const;
    DeruzeBoxScrollViewController* ScrollView(int _difficulty) const;
    void SetArrowsAlpha(float _alpha);
    engine::Routine FadeArrows();
    engine::RoutineHandle m_fade;
    int m_front = -1;
};

}  // namespace ozla
