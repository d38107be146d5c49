#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/sprite_ref.hpp"

namespace engine {

/// What a sprite is, read from asset metadata only (atlas JSON, PNG header); no GL needed.
struct SpriteInfo {
    /// Absolute path of the PNG; empty when the sprite could not be resolved (drawn as a checker).
    std::string texturePath;
    /// Pixel rectangle inside the texture, x/y from the image's top-left corner, then width and height.
    glm::vec4 rect{0.f, 0.f, 64.f, 64.f};
    /// Pivot in normalised rect coordinates, (0,0) the bottom-left corner.
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 64.f;
    glm::vec2 textureSize{64.f, 64.f};
    /// Point sampling instead of bilinear.
    bool pointFilter = false;
    /// The sprite could not be resolved; this is the stand-in.
    bool placeholder = true;

    /// Drawn size in world units.
    glm::vec2 size() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }
    /// Texture coordinates (u0, v0, u1, v1) with v measured from the image's top row.
    glm::vec4 uv() const {
        return {rect.x / textureSize.x, rect.y / textureSize.y, (rect.x + rect.z) / textureSize.x, (rect.y + rect.w) / textureSize.y};
    }
};

/// Resolves sprite refs against the current engine's asset folder and caches the result.
/// Atlas format (README.md in this folder): {"texture": "heroine.png", "pixelsPerUnit": 100, "filter": "linear"|"point",
/// "sprites": {"run_0": {"rect": [x, y, w, h], "pivot": [0.5, 0], "pixelsPerUnit": 100}}}; the texture path is
/// relative to the atlas file, rect y counts from the image's top row, pivot defaults to the centre. An atlas in
/// pages has "textures": [...] instead, and each sprite its "page" index (default 0).
class SpriteLibrary {
public:
    /// Never fails: an unresolvable ref answers a 1×1-unit placeholder and logs once per ref.
    static const SpriteInfo& Resolve(const SpriteRef& _ref);
    /// Reads an atlas's metadata into the cache ahead of its first use (a process that forks others, so they
    /// find it read). False when it cannot be read (logged, as its first use would).
    static bool Preload(const std::string& _atlasAsset);
    /// An asset path made absolute against the current engine's asset folder.
    static std::string AssetPath(const std::string& _relative);
    /// Forgets every cached atlas and sprite (tests that rewrite assets).
    static void Clear();
    /// Grows at every Clear(); holders of SpriteInfo pointers re-resolve when it changes.
    static unsigned Generation();
};

}  // namespace engine
