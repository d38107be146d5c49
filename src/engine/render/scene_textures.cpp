/*
 * Finds the images that scenes need by walking their JSON text, without creating any object. File
 * parses an asset, Value visits its strings, and each string leads to Sprite or back to File for a
 * nested asset. One Scan is shared by all the scenes of a call, so an asset they have in common is
 * read once.
 */
#include "engine/render/scene_textures.hpp"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/io/file_system.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_ref.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {

namespace {

// The size test comes first because the unsigned subtraction would wrap for a string shorter than
// the suffix.
bool EndsWith(const std::string& _s, const char* _suffix) {
    const std::string suffix(_suffix);
    return _s.size() >= suffix.size() && _s.compare(_s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct Scan {
    std::set<std::string> files;  // asset files read, against cycles
    std::set<std::string> sprites;
    std::vector<std::pair<std::string, Texture::Filter>> images;

    void File(const std::string& _relative) {
        // The name is recorded before reading, so a file that names itself, directly or through
        // others, ends here. The size test also bounds the walk.
        if (files.size() > 4096 || !files.insert(_relative).second) return;
        const auto text = FileSystem::ReadFile(SpriteLibrary::AssetPath(_relative));
        if (!text) return;
        // With exceptions turned off, bad JSON gives a discarded value.
        const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (!doc.is_discarded()) Value(doc);
    }

    void Value(const nlohmann::json& _j) {
        if (_j.is_object() || _j.is_array()) {
            // Iterating an object yields its values, so keys are not looked at.
            for (const auto& v : _j) Value(v);
            return;
        }
        if (!_j.is_string()) return;
        const std::string& s = _j.get_ref<const std::string&>();
        if (s.find(".json#") != std::string::npos || EndsWith(s, ".png")) Sprite(s);
        else if (EndsWith(s, ".json") && s.find("..") == std::string::npos) File(s);  // a template or an animation
    }

    void Sprite(const std::string& _text) {
        // This set catches repeated sprite texts. The loop below catches different sprites cut
        // from one image; an image wanted with both filters is listed twice.
        if (!sprites.insert(_text).second) return;
        const SpriteInfo& info = SpriteLibrary::Resolve(SpriteRef::Parse(_text));
        if (info.placeholder || info.texturePath.empty()) return;
        const Texture::Filter f = info.pointFilter ? Texture::Filter::Point : Texture::Filter::Linear;
        for (const auto& image : images)
            if (image.first == info.texturePath && image.second == f) return;
        images.emplace_back(info.texturePath, f);
    }
};

}  // namespace

std::vector<std::pair<std::string, Texture::Filter>> SceneTextures::Of(const std::vector<std::string>& _sceneNames) {
    Scan scan;
    for (const std::string& name : _sceneNames) scan.File("scenes/" + name + ".scene.json");
    return scan.images;
}

void SceneTextures::DecodeAhead(const std::vector<std::string>& _sceneNames) {
    Engine* e = Engine::Current();
    const RenderSystem* render = e ? e->GetSystem<RenderSystem>() : nullptr;
    // Tested before Of runs, so no scene file is read when nothing can be drawn.
    if (!render || !render->hasGL()) return;
    TextureCache::DecodeAhead(Of(_sceneNames));
}

}  // namespace engine
