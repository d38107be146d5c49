#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/template_ref.hpp"

namespace engine {
class ParticleSystem;
}

namespace ozla {

/// A named effect of the scene data. Value names a template whose root carries the particle system.
struct ParticleDictionaryItem {
    std::string Key;
    engine::TemplateRef Value;
};

/// Knows the particle effects by name, fires one-shot effects from the pool and gives them back when their
/// particles have died out. Shared instance; later scenes' managers merge their lists into it and go away.
class EffectManager : public engine::Behaviour {
public:
    static EffectManager* sharedInstance;

    std::vector<ParticleDictionaryItem> m_Effects;
    std::unordered_map<std::string, engine::TemplateRef> m_EffectsDictionary;

    /// The pooled copy of a continuous effect, switched on but not played; null (logged) for an unknown name.
    engine::ParticleSystem* GetEffect(const std::string& _Name);
    /// Fires a one-shot effect at a world position with its template's rotation; null (logged) for an unknown name.
    engine::ParticleSystem* ShotEffect(const std::string& _Name, const glm::vec3& _Position);
    engine::ParticleSystem* ShotEffect(const std::string& _Name, const glm::vec3& _Position, const glm::quat& _Rotation);
    /// Stops emitting (live particles run out); gives the copy back at once or once it has died out.
    static void StopSystem(engine::ParticleSystem* _ParticleSystem, bool _DestroyImdediatley);
    /// Routine: gives the effect back to the pool one frame after it is first seen dead.
    engine::Routine DestroyOnEnd(engine::Ref<engine::ParticleSystem> _ParticleSystem);

    void Awake() override;
    void OnDestroy() override;

private:
    const engine::Entity* TemplateOf(const std::string& _Name) const;
};

}  // namespace ozla
