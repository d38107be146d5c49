/*
 * Brings up the SDL window and GLES context, takes them down again, and collects what the coming
 * frame should draw. Create runs the start step by step; when a step fails it destroys the
 * half-built renderer, whose destructor undoes the finished steps, and answers a Null one. Once
 * running, an event handler feeds window changes and key presses back into the size and fullscreen
 * state. The queueing methods only store quads, passes and screenshot paths in Impl. Shutdown
 * releases GPU objects while the context still lives, so its order matters.
 */
#include "engine/render/render_system.hpp"
#include "engine/render/render_system_impl.hpp"

#include <algorithm>
#include <cstdlib>

#include <SDL2/SDL.h>
#include "engine/render/gl_api.hpp"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stb_image_write.h>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/event_pump.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/window_fit.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/command_list.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_registry.hpp"
#include "engine/render/render_target.hpp"
#include "engine/render/render_target_pool.hpp"
#include "engine/render/shader_cache.hpp"
#include "engine/render/sprite_batcher.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {

RenderRegistry& RenderRegistry::Get() {
    // Built on first use, so a component may register before the render system exists.
    static RenderRegistry r;
    return r;
}

namespace {
// Not owning: the newest renderer puts itself here, and the destructor takes it out.
RenderSystem* g_current = nullptr;
}

// Each handle is tested and then reset, so this works on a renderer whose start stopped halfway,
// and a second call finds nothing left to do.
void RenderSystem::Impl::Shutdown() {
    // The handler holds a bare pointer to the render system, so it goes before anything it reads.
    if (eventToken >= 0) EventPump::RemoveHandler(eventToken);
    eventToken = -1;
    if (context) {
        // GL deletes act on the current context, and another one may have been made current since.
        SDL_GL_MakeCurrent(window, context);
        // Whatever the overlay's closure owns is let go here, with the context still current.
        overlay = nullptr;
        batcher.reset();
        // The renderer's own references to targets and textures go before the shared caches are
        // emptied, so last references among them die while GL can still free the objects.
        keptPictures.clear();
        screenQuads.clear();
        passTextures.clear();
        globals = {};
        RenderTargetPool::Clear();
        TextRenderer::ClearCache();
        TextureCache::Clear();
        ShaderCache::Clear();
        // Lowered after the releases above, which need a living context, and before the context
        // itself goes.
        gl::SetContextAlive(false);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    // SDL counts these calls. This one pairs with the renderer's own init in Create; the pinned
    // reference there keeps video running.
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit = false;
}

// Drawable pixels can outnumber window units: on a display scaled by 2, a 1280x720 window can have
// a 2560x1440 drawable. Going through here keeps the renderer's size and Screen's equal.
void RenderSystem::Impl::ReadDrawableSize(RenderSystem& _rs) {
    SDL_GL_GetDrawableSize(window, &_rs.m_width, &_rs.m_height);
    Screen::SetSize(_rs.m_width, _rs.m_height);
}

namespace {

bool IsX11() {
    // SDL answers null while no video driver is running, which counts as not X11.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) == "x11";
}

PixelRect ToPixelRect(const SDL_Rect& _r) { return {_r.x, _r.y, _r.w, _r.h}; }

/// The display the window is on (the first when unknown).
int WindowDisplay(SDL_Window* _window) { return std::max(0, SDL_GetWindowDisplayIndex(_window)); }

/// Opens the window at the largest 16:9 size inside the usable desktop (the taskbar and the title bar aside).
void FitToDesktop(SDL_Window* _window) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(WindowDisplay(_window), &usable) != 0) {
        Log::Warning(std::string("renderer: no usable desktop area (") + SDL_GetError() + "), keeping the window's size");
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    // Where borders cannot be read they count as zero, and the fit uses the whole usable area.
    if (SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    // Borders come off first because SDL sizes and places the client area, not the frame around
    // it.
    const PixelRect fit = LargestAspectFit(InsideBorders(ToPixelRect(usable), left, top, right, bottom), 16, 9);
    // A result this small means the desktop figures are of no use, so the window stays as it was
    // opened.
    if (fit.w < 64 || fit.h < 36) return;
    SDL_SetWindowSize(_window, fit.w, fit.h);
    SDL_SetWindowPosition(_window, fit.x, fit.y);
}

}  // namespace

// Only records the mode and becomes current; the window and context are added by Create.
RenderSystem::RenderSystem(RenderSettings::Mode _mode) : m_mode(_mode), m_impl(std::make_unique<Impl>()) { g_current = this; }

RenderSystem::~RenderSystem() {
    // Comes before the members are destroyed, since the batcher and textures in Impl need the
    // context to free their GL objects.
    m_impl->Shutdown();
    // A newer renderer may have taken the place already, and clearing it then would hide that one.
    if (g_current == this) g_current = nullptr;
}

RenderSystem* RenderSystem::Current() { return g_current; }

std::unique_ptr<RenderSystem> RenderSystem::Create(const RenderSettings& _settings) {
    // A size of 0 or below becomes 1, so 0x-5 opens as 1x1.
    const int w = std::max(1, _settings.width), h = std::max(1, _settings.height);
    // An empty reason means Null was asked for, so no error is logged.
    auto makeNull = [&](const std::string& _why) {
        if (!_why.empty()) Log::Error("renderer: " + _why + "; running without drawing");
        std::unique_ptr<RenderSystem> rs(new RenderSystem(RenderSettings::Null));
        rs->m_width = w;
        rs->m_height = h;
        Screen::SetSize(w, h);
        return rs;
    };
    if (_settings.mode == RenderSettings::Null) return makeNull("");
    // Only a renderer with GL blocks a new one; a Null one is simply replaced as current.
    if (g_current && g_current->hasGL()) return makeNull("another renderer already owns the GL context");

    // Offscreen runs need no display: SDL's offscreen driver gives an EGL surface on Mesa.
    if (_settings.mode == RenderSettings::Offscreen && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<RenderSystem> rs(new RenderSystem(_settings.mode));
    Impl& im = *rs->m_impl;
    // One reference to the video subsystem and the GL library is kept for the whole run: unloading the GL
    // driver between renderers (tests make many) costs a reload and leaves the driver's own leftovers behind.
    static const bool pinned = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)pinned;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Copied before the reset, because the SDL calls during teardown can overwrite the error
        // text. The reset comes before makeNull so the failed renderer is gone when the Null one
        // becomes current.
        const std::string err = SDL_GetError();
        rs.reset();
        return makeNull("SDL video failed (" + err + ")");
    }
    im.videoInit = true;
    // SDL reads these attributes when it creates the window and context, so setting them later
    // would have no effect.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
    // An alpha channel would let the page show through wherever a frame leaves alpha below 1.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
    // Sprites never depth-test; a depth buffer would only cost clears and memory.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (_settings.mode == RenderSettings::Window) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    } else {
        flags |= SDL_WINDOW_HIDDEN;
    }
    im.window = SDL_CreateWindow(_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!im.window) {
        const std::string err = SDL_GetError();
        rs.reset();
        return makeNull("cannot open a window (" + err + ")");
    }
    im.context = SDL_GL_CreateContext(im.window);
    if (!im.context) {
        const std::string err = SDL_GetError();
        rs.reset();
        return makeNull("cannot create a GLES 3.0 context (" + err + ")");
    }
    SDL_GL_MakeCurrent(im.window, im.context);
#ifndef __EMSCRIPTEN__  // a browser context made with major version 3 is WebGL 2, i.e. GLES 3.0
    // A driver may hand back something other than what was asked for. epoxy reports ten times the
    // major version plus the minor, so 3.0 reads as 30 and 3.2 as 32.
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        rs.reset();
        return makeNull("the GL context is not GLES 3.0 or newer");
    }
#endif
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    if (_settings.mode == RenderSettings::Window) SDL_GL_SetSwapInterval(_settings.vsync ? 1 : 0);
    // Raised before the batcher is built, mirroring Shutdown, which drops the batcher before
    // lowering it.
    gl::SetContextAlive(true);
    im.batcher = std::make_unique<SpriteBatcher>();
    // Fitted before the fullscreen switch, so leaving fullscreen on X11 returns to the fitted
    // place and size.
    if (_settings.mode == RenderSettings::Window && _settings.fitDesktop) FitToDesktop(im.window);
    im.ReadDrawableSize(*rs);
    Screen::SetFullScreen(false);
    if (_settings.fullscreen) rs->SetFullscreen(true);
    // Taken after the switch, so the log line shows the final size.
    const int dw = rs->m_width, dh = rs->m_height;
    RenderSystem* self = rs.get();
    // The unique_ptr is moved out to the caller, but the object keeps its address, so the bare
    // pointer holds until Shutdown removes the handler.
    im.eventToken = EventPump::AddHandler([self](const SDL_Event& _e) {
        Impl& i = *self->m_impl;
        // Other windows, such as those of an overlay toolkit, must not resize or quit the game.
        if (_e.type == SDL_WINDOWEVENT && i.window && _e.window.windowID == SDL_GetWindowID(i.window)) {
            if (_e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                i.ReadDrawableSize(*self);
            } else if (_e.window.event == SDL_WINDOWEVENT_CLOSE) {
                Application::Quit();
            }
        } else if (_e.type == SDL_KEYDOWN && !_e.key.repeat) {
            // Key repeats are filtered out above, so holding the keys flips the mode once. Either
            // Alt key counts.
            const bool altEnter = (_e.key.keysym.sym == SDLK_RETURN || _e.key.keysym.sym == SDLK_KP_ENTER) && (_e.key.keysym.mod & KMOD_ALT);
            if (_e.key.keysym.sym == SDLK_F11 || altEnter) self->SetFullscreen(!i.fullscreen);
        }
    });
    Log::Info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " + std::to_string(dw) + "x" + std::to_string(dh));
    return rs;
}

void RenderSystem::SetFullscreen(bool _on) {
    Impl& im = *m_impl;
    // Asking for the present state must stop here: on X11 a second "on" would save the borderless
    // size as the windowed one.
    if (!im.window || m_mode != RenderSettings::Window || _on == im.fullscreen) return;
    // On X11 without a window manager nobody answers SDL's fullscreen request, yet SDL then reports the
    // display's size: the picture is drawn for a surface four times too big. A borderless window placed
    // over the display is honoured with and without a window manager, and its size is the true one.
    if (IsX11()) {
        if (_on) {
            // Saved before the window is touched; the way back reads these four values.
            SDL_GetWindowPosition(im.window, &im.windowedX, &im.windowedY);
            SDL_GetWindowSize(im.window, &im.windowedW, &im.windowedH);
            SDL_Rect display;
            if (SDL_GetDisplayBounds(WindowDisplay(im.window), &display) != 0) {
                Log::Warning(std::string("renderer: fullscreen switch failed: ") + SDL_GetError());
                return;
            }
            SDL_SetWindowBordered(im.window, SDL_FALSE);
            SDL_SetWindowPosition(im.window, display.x, display.y);
            SDL_SetWindowSize(im.window, display.w, display.h);
            SDL_RaiseWindow(im.window);
        } else {
            SDL_SetWindowBordered(im.window, SDL_TRUE);
            SDL_SetWindowSize(im.window, im.windowedW, im.windowedH);
            SDL_SetWindowPosition(im.window, im.windowedX, im.windowedY);
        }
        im.borderlessFullscreen = _on;
    } else if (SDL_SetWindowFullscreen(im.window, _on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("renderer: fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    // Reached only after a successful switch, so a failed one leaves the flag and Screen as they
    // were.
    im.fullscreen = _on;
    Screen::SetFullScreen(_on);
    // Read at once, so the caller sees the new size without waiting for SDL's resize event.
    im.ReadDrawableSize(*this);
}

void RenderSystem::ClearGlobal(const std::string& _name) {
    GlobalUniforms& g = m_impl->globals;
    // Each kind has its own map and one name may sit in several, so all four are cleared; erasing
    // an absent name does nothing.
    g.floats.erase(_name);
    g.vectors.erase(_name);
    g.matrices.erase(_name);
    g.textures.erase(_name);
}

bool RenderSystem::HasGlobal(const std::string& _name) const {
    const GlobalUniforms& g = m_impl->globals;
    return g.floats.count(_name) || g.vectors.count(_name) || g.matrices.count(_name) || g.textures.count(_name);
}

void RenderSystem::SetOverlay(std::function<void()> _draw) { m_impl->overlay = std::move(_draw); }
void* RenderSystem::nativeWindow() const { return m_impl->window; }
void* RenderSystem::nativeContext() const { return m_impl->context; }

void RenderSystem::SetFinishFrames(bool _on) { m_impl->finishFrames = _on; }

bool RenderSystem::RequestScreenshot(const std::string& _path) {
    if (!hasGL()) {
        Log::Error("screenshot " + _path + ": the null renderer has no pixels");
        return false;
    }
    // Just queued, so several paths can wait for the same frame.
    m_impl->screenshots.push_back(_path);
    return true;
}

bool RenderSystem::ReadFrame(std::vector<std::uint8_t>& _rgba, int& _width, int& _height) {
    if (!hasGL()) return false;
    _width = m_width;
    _height = m_height;
    // Four bytes a pixel without padding: 1920 wide gives 7680 bytes a row. The flip below swaps
    // rows from both ends, so with 5 rows, 0 and 4 then 1 and 3 change places and row 2 stays.
    const std::size_t row = std::size_t(m_width) * 4;
    _rgba.resize(row * std::size_t(m_height));
    // Reads the window's own framebuffer and leaves it bound, so a caller drawing into a target
    // must bind that again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, _rgba.data());
    // GL's rows run bottom-up; images run top-down. Swapped in place: a 1080p frame is 8 MB.
    for (int y = 0; y < m_height / 2; ++y)
        std::swap_ranges(&_rgba[std::size_t(y) * row], &_rgba[std::size_t(y) * row] + row, &_rgba[std::size_t(m_height - 1 - y) * row]);
    return true;
}

void RenderSystem::AddCommandList(std::shared_ptr<CommandList> _list) {
    // Compared by pointer: a list added twice keeps its first place and runs once. Null is
    // dropped.
    if (_list && std::find(m_impl->lists.begin(), m_impl->lists.end(), _list) == m_impl->lists.end()) m_impl->lists.push_back(std::move(_list));
}

void RenderSystem::RemoveCommandList(const std::shared_ptr<CommandList>& _list) {
    auto& l = m_impl->lists;
    // The remaining passes keep their order, which is the order they run in.
    l.erase(std::remove(l.begin(), l.end(), _list), l.end());
}

void RenderSystem::DrawScreenQuad(const glm::vec4& _rect, const std::shared_ptr<Texture>& _texture, const glm::vec4& _uv, const Color& _color,
                                  const Material* _material, int _order, const glm::vec4& _localRect) {
    if (!hasGL()) return;
    glm::vec4 local = _localRect;
    // The rect is x, y, width, height, so (100, 50, 200, 40) gets local bounds (-100, -20, 100,
    // 20) and corners from (100, 50) to (300, 90).
    if (local == glm::vec4(0.f)) local = {-_rect.z * 0.5f, -_rect.w * 0.5f, _rect.z * 0.5f, _rect.w * 0.5f};
    // The material is copied, so the caller's may change or go after the call; the texture is
    // shared and lives at least as long as the queued quad.
    m_impl->screenQuads.push_back({{{_rect.x, _rect.y}, {_rect.x + _rect.z, _rect.y}, {_rect.x + _rect.z, _rect.y + _rect.w}, {_rect.x, _rect.y + _rect.w}},
                                   _uv, local, _texture, _color, _material ? *_material : Material(), _order});
}

void RenderSystem::DrawScreenQuad(const glm::vec2 (&_corners)[4], const std::shared_ptr<Texture>& _texture, const glm::vec4& _uv, const Color& _color,
                                  const Material* _material, int _order, const glm::vec4& _localRect) {
    if (!hasGL()) return;
    glm::vec4 local = _localRect;
    if (local == glm::vec4(0.f)) {
        // Takes the upright box around the corners and centres it on zero: a diamond (10, 0), (20,
        // 10), (10, 20), (0, 10) spans 20 by 20 and gives (-10, -10, 10, 10).
        const glm::vec2 lo = glm::min(glm::min(_corners[0], _corners[1]), glm::min(_corners[2], _corners[3]));
        const glm::vec2 hi = glm::max(glm::max(_corners[0], _corners[1]), glm::max(_corners[2], _corners[3]));
        local = {-(hi.x - lo.x) * 0.5f, -(hi.y - lo.y) * 0.5f, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f};
    }
    m_impl->screenQuads.push_back({{_corners[0], _corners[1], _corners[2], _corners[3]}, _uv, local, _texture, _color, _material ? *_material : Material(), _order});
}

}  // namespace engine
