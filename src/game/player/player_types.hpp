#pragma once

namespace ozla {

/// Registers the heroine's components (Player, DeathMovement), her records and her animation state hooks.
/// Together with RegisterTriggerTypes (her trigger volumes read the PlayerHabilities record registered here).
void RegisterPlayerTypes();

}  // namespace ozla
