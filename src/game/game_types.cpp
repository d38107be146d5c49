#include "game/game_types.hpp"

#include "engine/anim/anim_types.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/input/input_types.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/render/render_types.hpp"
#include "game/player/input_layer_types.hpp"
#include "game/progress/progress_records.hpp"
#include "game/progress/progress_types.hpp"

namespace ozla {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAnimTypes();
    engine::RegisterAudioTypes();
    engine::RegisterInputTypes();
    RegisterInputLayerTypes();
    RegisterProgressRecords();
    RegisterProgressTypes();
}

}  // namespace ozla
