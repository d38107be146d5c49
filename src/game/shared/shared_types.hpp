#pragma once
#include <cstdint>

// The small types every area of the game speaks: one home, so no area includes another only for a type.

namespace ozla {

/// The heroine's interactions, as the input layer remembers them.
enum class InteractionType : std::int32_t {
    NullInteraciton = 0,
    UpInteraction = 1,
    DownInteraction = 2,
    MaintainInteraction = 3,  // declared for completeness; nothing produces it
    JumpInteraction = 4,
};

/// How a tap is read; stored in the save file as "control_type". `NULL_` stands for the saved value "NULL" (0),
/// which the C++ macro keeps from its own name.
enum class ControlMode : std::int32_t {
    NULL_ = 0,
    NORMAL = 1,
    /// A tap only ever double-jumps.
    FULL_SLIDE = 2,
    DOUBLE_SCREEN = 3,
    DOUBLE_SCREEN_PANNED = 4,
};

/// Number of control modes; valid saved values are 0 to kControlModeCount - 1.
inline constexpr int kControlModeCount = 5;

/// What she is allowed to do; set in the scene data and through ActivateHabilites.
struct PlayerHabilities {
    bool m_WallJump = true;
    bool m_Jump = true;
    bool m_DoubleJump = true;
    bool m_Climb = true;
    bool m_Duck = true;
};

/// The way a dissolve line travels across a sprite; the side it starts from disappears first.
enum class DissolveDirection : std::int32_t {
    left_to_right = 0,
    right_to_left = 1,
    bottom_to_top = 2,
    top_to_bottom = 3,
};

/// True for the two directions that sweep along x.
constexpr bool IsHorizontal(DissolveDirection _d) {
    return _d == DissolveDirection::left_to_right || _d == DissolveDirection::right_to_left;
}

/// Kind of a catalogue world.
enum class WorldType : std::int32_t { Tutorial = 0, History = 1, DeruzeBox = 2 };

/// Difficulty of an extra-stage world.
enum class Difficulty : std::int32_t { easy = 0, middle = 1, hard = 2 };

/// Speaker of a memory sentence; indexes the speaker colours of the scene flow.
enum class SentenceOwner : std::int32_t { Ozla = 0, Buho = 1, Viejo = 2 };

/// Language of the text tables; stored in the save file as "language".
enum class Language : std::int32_t { ca = 0, en = 1, es = 2, fr = 3, ge = 4, it = 5 };

/// Number of languages; valid values are 0 to kLanguageCount - 1.
inline constexpr int kLanguageCount = 6;

}  // namespace ozla
