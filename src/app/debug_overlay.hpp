#pragma once
#include <deque>
#include <mutex>
#include <string>

namespace engine {
class Engine;
class RenderSystem;
}  // namespace engine

namespace ozla {

/// The developer overlay (Dear ImGui, when the build has it): frame time, draw calls, time scale, the loaded
/// scenes, the 2D lights and the log's last lines. Off until F3 (or `--debug-overlay`); it is made only the
/// first time it shows, and never without GL.
class DebugOverlay {
public:
    /// True when this build carries the overlay.
    static bool Available();

    DebugOverlay() = default;
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    /// Hooks into the render system (nothing happens in Null mode); `_visible` shows it from the first frame.
    void Attach(engine::Engine& _engine, engine::RenderSystem& _render, bool _visible);
    bool visible() const { return m_visible; }
    void SetVisible(bool _on) { m_visible = _on; }
    /// True once the toolkit has been set up.
    bool initialised() const { return m_initialised; }

private:
    void Draw();
    bool Init();

    engine::Engine* m_engine = nullptr;
    engine::RenderSystem* m_render = nullptr;
    bool m_visible = false;
    bool m_initialised = false;
    int m_eventToken = -1;
    int m_sink = -1;
    double m_lastTime = 0.0;
    double m_frameMs[120] = {};
    int m_frameIndex = 0;
    std::mutex m_logMutex;  // the log may be written off the main thread (the audio mixer)
    std::deque<std::string> m_log;
};

}  // namespace ozla
