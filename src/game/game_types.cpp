#include "game/game_types.hpp"

namespace ozla {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // Engine services and game modules register here as they are added.
}

}  // namespace ozla
