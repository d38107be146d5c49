#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "game/shared/shared_types.hpp"

namespace ozla {

/// The moves a tutorial volume can teach, oldest first.
enum class TaughtMove { None = -1, Jump = 0, DoubleJump = 1, WallJump = 2, Climb = 3, Duck = 4 };

/// The stage GUI is one template for every stage, so its hint panels cannot be named by the stage's tutorial
/// volumes; this gives every volume without a panel of its own the panel of the move it teaches.
class TutorialHintVolumes : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> m_jumpHint;
    engine::Ref<engine::Entity> m_doubleJumpHint;
    engine::Ref<engine::Entity> m_wallJumpHint;
    engine::Ref<engine::Entity> m_climbHint;
    engine::Ref<engine::Entity> m_duckHint;

    /// The move a volume granting `_grants` teaches a heroine who starts with `_has`: the newest granted move she
    /// lacks, or the newest granted one when she has them all (the first lesson grants what she already has).
    static TaughtMove Taught(const PlayerHabilities& _grants, const PlayerHabilities& _has);
    engine::Entity* HintFor(TaughtMove _move) const;

    void Awake() override;
};

}  // namespace ozla
