#pragma once
#include <string>

#include "engine/core/registry.hpp"

namespace engine {

/// Names a sprite by asset path: a whole PNG ("textures/x.png") or a region of an atlas
/// ("sprites/heroine.json#run_0"). Plain data; resolving it to pixels is the sprite library's job.
struct SpriteRef {
    /// Asset path of the atlas JSON or the PNG, relative to the asset folder.
    std::string asset;
    /// Region name inside an atlas; empty for a whole texture.
    std::string region;

    /// Parses "path#region" or "path"; an empty string gives an empty ref.
    static SpriteRef Parse(const std::string& _text);
    /// The "path#region" form that Parse reads back.
    std::string ToString() const;
    /// True when no sprite is named.
    bool empty() const { return asset.empty(); }
    bool operator==(const SpriteRef&) const = default;
};

/// Scene data form: {"sprite": "sprites/heroine.json#run_0"}, a bare path string, or null for none.
template <>
struct FieldCodec<SpriteRef> {
    static bool Read(const nlohmann::json& _j, SpriteRef& _v, ReadContext& _ctx);
    static nlohmann::json Write(const SpriteRef& _v, WriteContext& _ctx);
    static void Remap(SpriteRef&, const RemapContext&) {}
};

}  // namespace engine
