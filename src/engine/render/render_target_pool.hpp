#pragma once
#include <memory>
#include <string>

#include "engine/render/render_target.hpp"
#include "engine/render/texture.hpp"

namespace engine {

/// Named render targets kept from frame to frame: asking again for the same name and size answers the same
/// target, so a pass re-recorded every frame makes no GL objects; a new size (a resized window) makes a new one.
class RenderTargetPool {
public:
    /// A stable number for a target name.
    static int NameToId(const std::string& _name);
    /// The target of `_id` at this size and filter, made or remade only when they differ from the kept one.
    static std::shared_ptr<RenderTarget> Get(int _id, int _width, int _height, Texture::Filter _filter);
    /// Forgets every kept target (the render system does it when its context goes).
    static void Clear();
    /// Targets the pool has made in this run.
    static int CreatedCount();
};

}  // namespace engine
