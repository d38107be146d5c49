#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.hpp"
#include "engine/core/engine_system.hpp"

namespace engine {

class CommandList;
class Material;
class Texture;

/// How the app wants pixels: a desktop window, an offscreen GL surface (tests, screenshots), or none at all.
struct RenderSettings {
    enum Mode { Window, Offscreen, Null } mode = Window;
    int width = 1920;
    int height = 1080;
    std::string title = "Ozla";
    bool vsync = true;
    bool fullscreen = false;
    /// Window mode: open at the largest 16:9 size that fits the desktop's usable area (width/height ignored).
    bool fitDesktop = false;
};

/// Counters of the last drawn frame.
struct RenderStats {
    int drawCalls = 0;
    int sprites = 0;
    int particles = 0;
    int cameras = 0;
    /// Main-thread milliseconds spent gathering, sorting and building vertices (GL calls excluded).
    double prepareMs = 0.0;
};

/// The frame's last phase: draws every camera (sprites, particles, their command lists), the screen-space
/// passes and the screen-space quads, then presents. In Null mode nothing touches GL.
class RenderSystem : public EngineSystem {
public:
    /// Makes a window/offscreen renderer; on any failure logs why and answers a Null renderer instead.
    static std::unique_ptr<RenderSystem> Create(const RenderSettings& _settings);
    /// Frees the GL context, window and every cached GPU object.
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The mode actually running (Null after a failed start).
    RenderSettings::Mode mode() const { return m_mode; }
    /// True when a GL context exists (Window or Offscreen).
    bool hasGL() const { return m_mode != RenderSettings::Null; }
    /// The one render system alive; null when none.
    static RenderSystem* Current();

    /// Draws and presents the frame (frame phase 9).
    void OnRender() override;
    /// Runs after the other systems' render hooks.
    int Order() const override { return 100; }

    /// Writes a PNG of the current frame once this frame's OnRender ends; false in Null mode.
    bool RequestScreenshot(const std::string& _path);
    /// Reads the last finished frame as RGBA8 rows from the top; false without GL.
    bool ReadFrame(std::vector<std::uint8_t>& _rgba, int& _width, int& _height);
    /// Pixel size of the drawing surface.
    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Counters of the last OnRender.
    const RenderStats& stats() const { return m_stats; }

    /// Screen-space passes run after every camera, in the order added.
    void AddCommandList(std::shared_ptr<CommandList> _list);
    /// Removes a screen-space pass; unknown lists are ignored.
    void RemoveCommandList(const std::shared_ptr<CommandList>& _list);

    /// Queues a screen-space textured quad for this frame (pixels, y up from the bottom), drawn after the
    /// passes in ascending `_order`; the UI draws through this. `_uv` is (u0, v0, u1, v1), v from the top.
    /// `_localRect` (min x, min y, max x, max y) gives effect shaders their local units (e.g. canvas units);
    /// all zero means pixels from the rect's centre. A null texture draws white; no-op in Null mode.
    void DrawScreenQuad(const glm::vec4& _rect, const std::shared_ptr<Texture>& _texture, const glm::vec4& _uv, const Color& _color,
                        const Material* _material = nullptr, int _order = 0, const glm::vec4& _localRect = glm::vec4(0.f));
    /// The same for any quadrilateral: `_corners` bottom-left, bottom-right, top-right, top-left in pixels (a UI
    /// element turned about the depth axis). With `_localRect` all zero, local units are the corners' bounds.
    void DrawScreenQuad(const glm::vec2 (&_corners)[4], const std::shared_ptr<Texture>& _texture, const glm::vec4& _uv, const Color& _color,
                        const Material* _material, int _order, const glm::vec4& _localRect);

    /// Forgets a value command lists set with SetGlobal… (every kind of that name), so later draws read the
    /// default again; lists that set it leave it set until then.
    void ClearGlobal(const std::string& _name);
    /// True while a command list's global of that name is set.
    bool HasGlobal(const std::string& _name) const;

    /// Waits for the GPU at the end of every frame so frame times include the drawing (offscreen frames
    /// always finish).
    void SetFinishFrames(bool _on);

    /// Drawn over the finished frame, before screenshots and present (a developer overlay); empty: none.
    /// Never called in Null mode.
    void SetOverlay(std::function<void()> _draw);
    /// The SDL window and GL context, for an overlay toolkit; null in Null mode.
    void* nativeWindow() const;
    void* nativeContext() const;

    /// Flips fullscreen on a window (F11 and Alt+Enter do it too).
    void SetFullscreen(bool _on);

    /// GL-side state; defined inside the render folder.
    struct Impl;

private:
    explicit RenderSystem(RenderSettings::Mode _mode);
    RenderSettings::Mode m_mode;
    int m_width = 0;
    int m_height = 0;
    RenderStats m_stats;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
