#pragma once
#include <cstdint>

namespace ozla {

/// The heroine's interactions, as the input layer remembers them.
enum class InteractionType : std::int32_t {
    NullInteraciton = 0,
    UpInteraction = 1,
    DownInteraction = 2,
    MaintainInteraction = 3,  // declared for completeness; nothing produces it
    JumpInteraction = 4,
};

}  // namespace ozla
