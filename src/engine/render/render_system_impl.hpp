#pragma once
// Render-folder internal: the GL side of the render system, shared by its source files.
#include <memory>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_batcher.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class CommandList;
class RenderTarget;
class ParticleSystem;
class SpriteRenderer;

struct RenderSystem::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInit = false;
    bool fullscreen = false;
    /// Fullscreen as a borderless window over the display (X11), and the windowed place to return to.
    bool borderlessFullscreen = false;
    int windowedX = 0, windowedY = 0, windowedW = 0, windowedH = 0;
    bool finishFrames = false;
    int eventToken = -1;
    std::unique_ptr<SpriteBatcher> batcher;
    GlobalUniforms globals;
    std::vector<std::string> screenshots;
    std::vector<std::shared_ptr<CommandList>> lists;
    struct ScreenQuad {
        glm::vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left in pixels
        glm::vec4 uv, local;
        std::shared_ptr<Texture> texture;
        Color color;
        Material material;
        int order;
    };
    std::vector<ScreenQuad> screenQuads;
    std::shared_ptr<Texture> frameHold;  // keeps textures resolved during a pass alive until its flush
    std::vector<std::shared_ptr<Texture>> passTextures;
    /// Pictures of static-cached cameras (one each), found again by what they show.
    struct KeptPicture {
        std::shared_ptr<RenderTarget> target;
        std::uint64_t signature = 0;
        bool valid = false;
        std::uint64_t lastUsed = 0;
    };
    std::vector<KeptPicture> keptPictures;
    std::uint64_t frameNumber = 0;
    /// This frame's cameras in drawing order.
    std::vector<Camera*> cameraOrder;
    std::function<void()> overlay;

    std::vector<std::pair<std::string, Texture::Filter>> prefetch;

    void Shutdown();
    /// Reads the drawable's size into the render system and the screen.
    void ReadDrawableSize(RenderSystem& _rs);
    /// Decodes, in parallel, the images of sprites that have not been drawn yet and are not cached.
    void PrefetchNewTextures();
    /// Adds a sprite renderer's quad (with `_material`, or its own) when it overlaps the view rectangle.
    /// `_anyOrder` ignores its sorting layer and order (a pass where only the texture matters).
    bool AddSprite(const SpriteRenderer& _sr, const Material* _material, const glm::vec2& _viewMin, const glm::vec2& _viewMax, bool _cull,
                   bool _anyOrder = false);
    void AddParticles(const ParticleSystem& _ps);
    /// Runs a command list; `_fb`/`_size`/`_viewport` are the camera's target, `_viewProj` its matrix.
    int Execute(const CommandList& _list, unsigned _fb, const glm::vec2& _size, const glm::vec4& _viewport, const glm::mat4& _viewProj);
    int DrawCamera(Camera& _camera, RenderStats& _stats);
    /// Sprites and particles the camera sees, into the bound framebuffer.
    int DrawCameraContent(const Camera& _camera, const glm::mat4& _vp, const glm::vec2& _size, RenderStats& _stats);
    /// A digest of everything a static-cached camera would draw; false when it cannot be cached this frame.
    bool CacheSignature(const Camera& _camera, const glm::mat4& _vp, const glm::vec2& _size, std::uint64_t& _sig) const;
    static void ClearViewport(Camera::ClearFlags _flags, const Color& _color, const glm::vec4& _pixelRect);
    int DrawScreenQuads(int _width, int _height);
};

}  // namespace engine
