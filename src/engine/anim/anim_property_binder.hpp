#pragma once
#include <functional>
#include <string>

namespace engine {

class Entity;
struct SpriteFrame;

/// Where clips write: named float properties and sprite frames, each with setters that other modules plug in
/// (the transform here, sprite renderers in the render adapter, images and texts in the UI toolkit).
/// Every setter registered for a property is called; a setter does nothing when its component is absent.
class AnimPropertyBinder {
public:
    /// Writes one float onto an entity.
    using FloatSetter = std::function<void(Entity&, float)>;
    /// Shows one sprite frame on an entity.
    using SpriteSetter = std::function<void(Entity&, const SpriteFrame&)>;

    /// Adds (or, for the same `_owner`, replaces) a setter for a float property such as "alpha".
    static void Register(const std::string& _property, const std::string& _owner, FloatSetter _setter);
    /// Adds (or, for the same `_owner`, replaces) a setter for sprite frames.
    static void RegisterSprite(const std::string& _owner, SpriteSetter _setter);
    /// Drops every setter of `_owner` (tests that plug in a recorder).
    static void Unregister(const std::string& _owner);

    /// Stable slot of a property name; made on first ask so clips read before a module registers still bind.
    static int Id(const std::string& _property);
    /// The name behind a slot; empty for an unknown slot.
    static const std::string& Name(int _id);
    /// True when some setter is registered for the slot.
    static bool HasSetter(int _id);
    /// Calls the slot's setters; unknown slots do nothing.
    static void Apply(int _id, Entity& _entity, float _value);
    /// Calls every sprite setter.
    static void ApplySprite(Entity& _entity, const SpriteFrame& _frame);
};

/// Plugs in the transform's properties: position.x/y/z and scale.x/y/z (local), rotation.z (local degrees).
void RegisterTransformAnimProperties();

}  // namespace engine
