#pragma once

namespace engine {

/// A service plugged into the frame loop (physics, input, animation, rendering, audio).
/// Hooks run on the main thread at the points of the frame order in docs/architecture.md.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Frame phase 1: gather platform events into this frame's input state.
    virtual void OnFrameBegin() {}
    /// Phase 4, once per fixed step after FixedUpdates and step routines: simulate and report contacts.
    virtual void OnPhysicsStep(float _dt) { (void)_dt; }
    /// Phase 6: animators (transitions and state hooks); `_dt` is game time.
    virtual void OnAnimate(float _dt) { (void)_dt; }
    /// Phase 9: draw and present.
    virtual void OnRender() {}
    /// After the frame: audio bookkeeping and anything that must see the finished frame.
    virtual void OnFrameEnd() {}
    /// Lower runs first within a hook.
    virtual int Order() const { return 0; }
};

}  // namespace engine
