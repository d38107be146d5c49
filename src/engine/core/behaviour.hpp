#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Collider2D;
struct Collision2D;

/// A component with per-frame hooks, contact reports and frame routines.
class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    /// Starts a routine owned by this behaviour; runs it at once up to its first wait.
    /// Answers an empty handle when the behaviour is not active and enabled (the routine is dropped).
    RoutineHandle StartRoutine(Routine _routine);
    /// Stops one routine; a finished or foreign handle is ignored.
    void StopRoutine(const RoutineHandle& _handle);
    /// Stops every routine of this behaviour.
    void StopAllRoutines();

    /// Per fixed step of game time, before the physics step.
    virtual void FixedUpdate() {}
    /// Once per frame.
    virtual void Update() {}
    /// Once per frame after updates and animators.
    virtual void LateUpdate() {}

    /// Contact reports from the physics step; `_other` is the collider on the other entity.
    virtual void OnTriggerEnter2D(Collider2D& _other) { (void)_other; }
    virtual void OnTriggerExit2D(Collider2D& _other) { (void)_other; }
    virtual void OnCollisionEnter2D(const Collision2D& _collision) { (void)_collision; }
    virtual void OnCollisionExit2D(const Collision2D& _collision) { (void)_collision; }

private:
    friend class Engine;
    unsigned m_hooks = kHookNone;
    std::int32_t m_slot[3] = {-1, -1, -1};
};

/// The per-frame hooks that `T` overrides, found at compile time.
template <class T>
constexpr unsigned HookMaskOf() {
    unsigned mask = kHookNone;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Behaviour::FixedUpdate)>) mask |= kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Behaviour::Update)>) mask |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Behaviour::LateUpdate)>) mask |= kHookLateUpdate;
    }
    return mask;
}

}  // namespace engine
