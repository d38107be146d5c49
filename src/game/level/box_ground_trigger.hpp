#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace ozla {

class Interactable;

/// Sits under a pushable body: when nothing is left under it, the body stops dead.
class BoxGroundTrigger : public engine::Behaviour {
public:
    engine::Ref<Interactable> m_Interactable;
    int m_Count = 0;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& _other) override;
    void OnTriggerExit2D(engine::Collider2D& _other) override;
};

}  // namespace ozla
