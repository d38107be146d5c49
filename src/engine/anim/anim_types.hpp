#pragma once

namespace engine {

/// Registers the animation module: the Animator component type (fields m_Controller, m_Speed, m_UpdateMode,
/// m_KeepStateOnDisable; ops SetTrigger, ResetTrigger, SetBoolTrue, SetBoolFalse, Play, Rebind), the transform's
/// animatable properties and, when the renderer is built, the sprite renderer's. Safe to call more than once.
void RegisterAnimTypes();

}  // namespace engine
