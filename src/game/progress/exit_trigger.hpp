#pragma once
#include "engine/core/object.hpp"
#include "game/shared/interactable.hpp"

namespace ozla {

class Player;

/// The stage exit. On the heroine's first contact it records the stage as passed, fades her out, stops her and opens
/// the stage-complete panel (or the "Congrats" scene) once every pending condition is met: the stop, and, when the
/// feather was taken, the end of the remaining platforms' dissolve. Tutorial-type stages chain at once.
class ExitTrigger : public Interactable {
public:
    /// Game seconds from the contact until she is stopped.
    float m_TimeToStop = 0.1f;
    float m_TimeToVanish = 1.f;
    /// Contacts handled so far; only the first counts.
    int m_Count = 0;
    engine::Ref<Player> m_Player;
    /// Conditions still pending before the panel may open.
    int m_StageCompleteCounter = 0;

    /// Does nothing; the exit reacts to contacts only.
    bool Interact(const std::vector<engine::Value>& _Parameters, InteractionType _Type) override;
    /// Stops the heroine where she is, then one completion step.
    void StopTime();

    void OnTriggerEnter2D(engine::Collider2D& _other) override;

private:
    void CompleteStage();
};

}  // namespace ozla
