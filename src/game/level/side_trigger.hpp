#pragma once
#include <vector>

#include "game/level/basic_trigger_2d.hpp"

namespace engine {
class ParticleSystem;
}

namespace ozla {

class DragObject;
class DissolveEffectTriggerNew;

/// A volume on one side of the heroine: counts the walls it touches and blocks her on that side, tells whether
/// the wall can be slid down and climbed, slows her along platforms that dissolve away from her, and kills her
/// on traps while it is the trigger of the side she faces.
class SideTrigger : public BasicTrigger2D {
public:
    bool m_IsRight = true;
    std::vector<engine::Ref<DragObject>> m_DragObjects;
    std::vector<engine::Ref<DissolveEffectTriggerNew>> m_DissolveList;
    int m_Count = 0;
    /// Only the trigger of her facing side is switched on. A switched-off trigger keeps counting walls (the
    /// contact service reports nothing to a disabled behaviour), it only stops reacting to traps.
    bool m_SwitchedOn = true;

    SideTrigger() {
        m_DragObjects.reserve(4);
        m_DissolveList.reserve(4);
        m_effects.reserve(4);
    }
    /// A climbable wall is inside.
    bool CanDrag() const;
    bool switchedOn() const { return m_SwitchedOn; }
    void SetSwitchedOn(bool _on) { m_SwitchedOn = _on; }

    /// Hangs an effect under this trigger at local position 0.
    void AddChild(engine::ParticleSystem* _effect);
    /// Stops the effect of every child, last first, giving it back to the pool at once or when it dies out.
    void RemoveAllChilds(bool _DestroyImdediatley);
    void KillParticles() { RemoveAllChilds(false); }

    /// Gives a platform a dissolve observer that drops her into a wall slide once its dissolving edge passes her.
    void AddComponentsToEntity(DissolveEffectTriggerNew* _platform);
    void AddComponentsToPlatform();
    /// Ends and removes the dissolve observers of the platforms inside.
    void RemoveComponentsToPlatform();

    void DoOnTriggerEnter2D(engine::Collider2D& _other) override;
    void DoOnTriggerExit2D(engine::Collider2D& _other) override;
    void Start() override;

private:
    void EnterPlatform(DissolveEffectTriggerNew& _platform, engine::Collider2D& _other, Player* _player);

    std::vector<engine::Ref<engine::ParticleSystem>> m_effects;  // RemoveAllChilds' list, kept for its room
};

}  // namespace ozla
