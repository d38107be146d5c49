/*
 * Describes the Animator to the type registry, with its fields and callable operations, and then
 * plugs in the properties that clips can write.
 */
#include "engine/anim/anim_types.hpp"

#include "engine/anim/anim_property_binder.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"

namespace engine {

// Defined in render_binding.cpp; does nothing when the renderer is not part of the build.
void RegisterRenderAnimProperties();

void RegisterAnimTypes() {
    auto& reg = TypeRegistry::Get();
    reg.AddEnum<AnimatorUpdateMode>({{"Normal", 0}, {"UnscaledTime", 1}});
    // The controller is registered as a property, so assigning it runs SetController, while the
    // fields below are bound straight to their members. The strings are the lookup names and may
    // differ from the method, as with "Play" and PlayState.
    reg.AddComponent<Animator>("Animator")
        .Property("m_Controller", &Animator::controller, &Animator::SetController)
        .Field("m_Speed", &Animator::m_Speed)
        .Field("m_UpdateMode", &Animator::m_UpdateMode)
        .Field("m_KeepStateOnDisable", &Animator::m_KeepStateOnDisable)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("SetBoolTrue", &Animator::SetBoolTrue)
        .Op("SetBoolFalse", &Animator::SetBoolFalse)
        .Op("Play", &Animator::PlayState)
        .Op("Rebind", &Animator::Rebind);
    RegisterTransformAnimProperties();
    RegisterRenderAnimProperties();
}

}  // namespace engine
