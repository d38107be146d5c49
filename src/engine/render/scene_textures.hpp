#pragma once
// Render-folder public: the images a scene file will draw, known before the scene is loaded.
#include <string>
#include <utility>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine {

class SceneTextures {
public:
    /// The images the sprites named in the scene files (`assets/scenes/NAME.scene.json`), the templates and the
    /// animations they name, and so on, are drawn from. Sprites set only by code are not seen; unreadable files
    /// are skipped (the scene load reports them).
    static std::vector<std::pair<std::string, Texture::Filter>> Of(const std::vector<std::string>& _sceneNames);
    /// Starts decoding those images on worker threads, so a load covered by a transition finds them ready.
    /// Nothing happens without a renderer that draws.
    static void DecodeAhead(const std::vector<std::string>& _sceneNames);
};

}  // namespace engine
