#pragma once

namespace ozla {

/// Registers Observer, the trigger volumes (BasicTrigger2D, GroundTrigger, SideTrigger, TopSlidingTrigger,
/// SlowMoTrigger, BoxGroundTrigger) and the run-time platform helpers (OnDestroyNotifier, DissolveObserver).
/// Register before any type that derives from Observer.
void RegisterTriggerTypes();

}  // namespace ozla
