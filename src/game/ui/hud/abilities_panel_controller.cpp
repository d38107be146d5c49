/*
 * Forwards calls for the three ability icons to the AbilitiesController on each icon's entity.
 * ShowAbilities reads a stage's powers and sets the icons from them without animation, while the
 * Show...Ability methods play the gained or lost animation of a single icon. Each route finds its
 * controller through Icon, so an icon with an empty reference or no such component is skipped and
 * the others still change.
 */
#include "game/ui/hud/abilities_panel_controller.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/hud/abilities_controller.hpp"

namespace ozla {

AbilitiesController* AbilitiesPanelController::Icon(const engine::Ref<engine::Entity>& _entity) {
    engine::Entity* e = _entity.get();
    return e ? e->GetComponent<AbilitiesController>() : nullptr;
}

void AbilitiesPanelController::ShowAbilities(int _world, int _stage) {
    if (!Scenes::sharedInstance) {
        engine::Log::Warning("AbilitiesPanelController: no scene flow to tell the abilities of a stage");
        return;
    }
    const std::vector<bool> powers = Scenes::sharedInstance->GetScenePowers(_world, _stage);
    // The positions are fixed: 0 is double jump, 1 is climb, 2 is skid. A list with fewer than
    // three entries changes no icon, so {true, false} leaves even the double jump as it was.
    if (powers.size() < 3) return;
    ActiveDoubleJump(powers[0]);
    ActiveClimb(powers[1]);
    ActiveSkid(powers[2]);
}

void AbilitiesPanelController::ActiveDoubleJump(bool _value) {
    if (AbilitiesController* c = Icon(m_DoubleJumpImage)) c->ActiveAbility(_value);
}
void AbilitiesPanelController::ActiveClimb(bool _value) {
    if (AbilitiesController* c = Icon(m_ClimbImage)) c->ActiveAbility(_value);
}
void AbilitiesPanelController::ActiveSkid(bool _value) {
    if (AbilitiesController* c = Icon(m_SkidImage)) c->ActiveAbility(_value);
}
void AbilitiesPanelController::ShowDoubleJumpAbility(bool _value) {
    if (AbilitiesController* c = Icon(m_DoubleJumpImage)) c->ActiveAbilityAnimation(_value);
}
void AbilitiesPanelController::ShowClimbAbility(bool _value) {
    if (AbilitiesController* c = Icon(m_ClimbImage)) c->ActiveAbilityAnimation(_value);
}
void AbilitiesPanelController::ShowSkidAbility(bool _value) {
    if (AbilitiesController* c = Icon(m_SkidImage)) c->ActiveAbilityAnimation(_value);
}

void AbilitiesPanelController::DissolveHUD(bool _value) {
    for (const engine::Ref<engine::Entity>* e : {&m_DoubleJumpImage, &m_ClimbImage, &m_SkidImage})
        if (AbilitiesController* c = Icon(*e)) {
            if (_value) c->DissolveHUD();
            else c->UnsolveHUD();
        }
}

}  // namespace ozla
