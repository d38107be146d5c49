#pragma once
// Render-folder internal: the GL side of the render system, shared by its source files.
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_batcher.hpp"

namespace engine {

class Camera;
class CommandList;
class ParticleSystem;
class SpriteRenderer;

struct RenderSystem::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInit = false;
    bool fullscreen = false;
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

    void Shutdown();
    /// Adds a sprite renderer's quad (with `_material`, or its own) when it overlaps the view rectangle.
    bool AddSprite(const SpriteRenderer& _sr, const Material* _material, const glm::vec2& _viewMin, const glm::vec2& _viewMax, bool _cull);
    void AddParticles(const ParticleSystem& _ps);
    /// Runs a command list; `_fb`/`_size`/`_viewport` are the camera's target, `_viewProj` its matrix.
    int Execute(const CommandList& _list, unsigned _fb, const glm::vec2& _size, const glm::vec4& _viewport, const glm::mat4& _viewProj);
    int DrawCamera(Camera& _camera, RenderStats& _stats);
    int DrawScreenQuads(int _width, int _height);
};

}  // namespace engine
