/*
 * Runs the registration function of each engine and game module once, engine modules first. The
 * order matters where a component derives from one of another module, because the base has to be
 * registered by then. A static flag turns later calls into no-ops.
 */
#include "game/game_types.hpp"

#include "engine/anim/anim_types.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/input/input_types.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/render/render_types.hpp"
#include "engine/ui/ui_types.hpp"
#include "game/audio/audio_types.hpp"
#include "game/debug/debug_types.hpp"
#include "game/effects/effects_types.hpp"
#include "game/effects/fx_types.hpp"
#include "game/level/level_types.hpp"
#include "game/level/trigger_types.hpp"
#include "game/lighting/lighting_types.hpp"
#include "game/localization/localization_types.hpp"
#include "game/player/input_layer_types.hpp"
#include "game/player/player_types.hpp"
#include "game/progress/progress_records.hpp"
#include "game/progress/progress_types.hpp"
#include "game/ui/album/album_types.hpp"
#include "game/ui/assist/assist_ui_types.hpp"
#include "game/ui/credits/credits_types.hpp"
#include "game/ui/extras/extras_types.hpp"
#include "game/ui/main_menu/main_menu_types.hpp"
#include "game/ui/map/map_types.hpp"
#include "game/ui/screen/screen_adaptation_types.hpp"
#include "game/ui/screen_types.hpp"

namespace ozla {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations run, so a nested call returns at once instead of registering
    // twice. It is a plain bool, so the first call belongs on a single thread.
    done = true;
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAnimTypes();
    engine::RegisterAudioTypes();
    engine::RegisterInputTypes();
    engine::RegisterUiTypes();
    // The engine's types are all registered by this point, so game components can build on them.
    RegisterInputLayerTypes();
    // Bases first: the triggers and props derive from components registered here.
    RegisterLevelTypes();
    RegisterTriggerTypes();
    RegisterPlayerTypes();
    RegisterEffectTypes();
    RegisterFxTypes();
    RegisterLightingTypes();
    RegisterGameAudioTypes();
    RegisterLocalizationTypes();
    RegisterProgressRecords();
    RegisterProgressTypes();
    RegisterCreditsTypes();
    RegisterScreenTypes();
    RegisterMainMenuTypes();
    RegisterMapTypes();
    RegisterExtrasTypes();
    RegisterAlbumTypes();
    RegisterAssistUiTypes();
    RegisterScreenAdaptationTypes();
    // A new module needs its own call in this list, placed after the modules whose components it
    // derives from.
    RegisterDebugTypes();
}

}  // namespace ozla
