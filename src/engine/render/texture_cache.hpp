#pragma once
// Render-folder internal: decoding PNGs into GL textures, cached by path.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine {

class TextureCache {
public:
    /// The texture at an absolute PNG path; a missing or corrupt file answers the checker and logs once.
    static std::shared_ptr<Texture> Load(const std::string& _path, Texture::Filter _filter = Texture::Filter::Linear);
    /// Decodes the images not cached yet side by side on worker threads, then makes their textures, so the
    /// frame that first draws them does not decode them one after another. Unreadable ones are left for Load
    /// to report.
    static void Prefetch(const std::vector<std::pair<std::string, Texture::Filter>>& _images);
    /// Starts decoding the images not cached yet on worker threads and returns at once; AdoptDecodes makes their
    /// textures as the decodes finish, and Load or Prefetch wait for one that is asked for before.
    static void DecodeAhead(const std::vector<std::pair<std::string, Texture::Filter>>& _images);
    /// Once a frame: makes the texture of one finished decode ahead.
    static void AdoptDecodes();
    /// Decodes ahead not claimed yet.
    static std::size_t DecodesAhead();
    /// True when Load would answer at once.
    static bool IsCached(const std::string& _path, Texture::Filter _filter);
    /// Magenta/black checker used for anything that cannot be read.
    static std::shared_ptr<Texture> Placeholder();
    /// 1×1 white, bound to samplers nobody set.
    static std::shared_ptr<Texture> White();
    /// Soft round dot for particles.
    static std::shared_ptr<Texture> ParticleDot();
    /// A texture from RGBA8 rows (top row first).
    static std::shared_ptr<Texture> FromPixels(int _width, int _height, const std::uint8_t* _rgba, Texture::Filter _filter,
                                               std::string _path = {}, bool _placeholder = false);
    /// Once a frame: counts it, and every 30 frames lets go of the images only the cache still holds that nobody
    /// has asked for in the last kIdleFrames frames (what a scene left behind); answers how many it dropped.
    static std::size_t NextFrame();
    static constexpr std::uint64_t kIdleFrames = 120;
    /// Drops every cached texture (on context loss and between tests).
    static void Clear();
    /// Grows at every Clear(); holders of cached textures reload when it changes.
    static unsigned Generation();
};

}  // namespace engine
