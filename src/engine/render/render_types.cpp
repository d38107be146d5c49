/*
 * Converts the renderer's constant-or-random values to and from JSON, and describes its sprite,
 * camera and particle classes to the type registry. The codecs let the JSON shape carry the mode:
 * a plain value is a constant, a pair is a random range, so no separate flag is stored.
 * RegisterRenderTypes ties each registered name to a member pointer, so renaming a C++ member
 * leaves the registered name as it was, while editing the string changes it.
 */
#include "engine/render/render_types.hpp"

#include "engine/core/registry.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

// A number fills both ends, so 5 becomes min 5, max 5, not random. The array [1, 3] becomes min 1,
// max 3, random. Any other shape, such as a string or a three-element array, returns false and
// leaves _v as it was.
bool FieldCodec<MinMaxFloat>::Read(const nlohmann::json& _j, MinMaxFloat& _v, ReadContext&) {
    if (_j.is_number()) {
        _v = {_j.get<float>(), _j.get<float>(), false};
        return true;
    }
    if (_j.is_array() && _j.size() == 2 && _j[0].is_number() && _j[1].is_number()) {
        // The array form decides the flag, not the values: [2, 2] still reads as random.
        _v = {_j[0].get<float>(), _j[1].get<float>(), true};
        return true;
    }
    return false;
}

nlohmann::json FieldCodec<MinMaxFloat>::Write(const MinMaxFloat& _v, WriteContext&) {
    // Only min is stored for a constant. A max that differs from it is lost, and reading back sets
    // both ends to min.
    if (!_v.random) return _v.min;
    return nlohmann::json::array({_v.min, _v.max});
}

// Both keys must be present for the range form. An object with just one of them goes on to the
// plain colour read below.
bool FieldCodec<MinMaxColor>::Read(const nlohmann::json& _j, MinMaxColor& _v, ReadContext& _ctx) {
    if (_j.is_object() && _j.contains("min") && _j.contains("max")) {
        // Both ends are read into locals first, so a bad "max" does not leave _v with a new min
        // and an old max.
        Color a, b;
        if (!FieldCodec<Color>::Read(_j["min"], a, _ctx) || !FieldCodec<Color>::Read(_j["max"], b, _ctx)) return false;
        _v = {a, b, true};
        return true;
    }
    Color c;
    if (!FieldCodec<Color>::Read(_j, c, _ctx)) return false;
    _v = {c, c, false};
    return true;
}

nlohmann::json FieldCodec<MinMaxColor>::Write(const MinMaxColor& _v, WriteContext& _ctx) {
    if (!_v.random) return FieldCodec<Color>::Write(_v.min, _ctx);
    // Each inner brace pair starts with a string, which makes nlohmann::json build an object here
    // and not an array of arrays.
    return {{"min", FieldCodec<Color>::Write(_v.min, _ctx)}, {"max", FieldCodec<Color>::Write(_v.max, _ctx)}};
}

void RegisterRenderTypes() {
    auto& reg = TypeRegistry::Get();

    // The sprite is the one entry registered through a getter and a setter, so setting it runs
    // SetSprite. The others are bound straight to their members.
    reg.AddComponent<SpriteRenderer>("SpriteRenderer")
        .Property("m_Sprite", &SpriteRenderer::sprite, &SpriteRenderer::SetSprite)
        .Field("m_Color", &SpriteRenderer::m_Color)
        .Field("m_FlipX", &SpriteRenderer::m_FlipX)
        .Field("m_FlipY", &SpriteRenderer::m_FlipY)
        .Field("m_SortingLayer", &SpriteRenderer::m_SortingLayer)
        .Field("m_SortingOrder", &SpriteRenderer::m_SortingOrder)
        .Field("m_Material", &SpriteRenderer::m_Material);

    // Names and numbers are paired by hand, so a change to the values of the enum has to be
    // repeated in this list.
    reg.AddEnum<Camera::ClearFlags>({{"SolidColor", 0}, {"Nothing", 1}, {"Depth", 2}});
    reg.AddComponent<Camera>("Camera")
        .Field("m_OrthographicSize", &Camera::m_OrthographicSize)
        .Field("m_BackgroundColor", &Camera::m_BackgroundColor)
        .Field("m_ClearFlags", &Camera::m_ClearFlags)
        .Field("m_Depth", &Camera::m_Depth)
        .Field("m_Rect", &Camera::m_Rect)
        .Field("m_CullingMask", &Camera::m_CullingMask)
        .Field("m_CacheStatic", &Camera::m_CacheStatic);

    reg.AddStruct<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycles", &ParticleBurst::cycles)
        .Field("interval", &ParticleBurst::interval);
    reg.AddStruct<GradientColorKey>("GradientColorKey").Field("time", &GradientColorKey::time).Field("color", &GradientColorKey::color);
    reg.AddStruct<GradientAlphaKey>("GradientAlphaKey").Field("time", &GradientAlphaKey::time).Field("alpha", &GradientAlphaKey::alpha);
    // Colour and alpha have separate key lists, so each can have its own key times.
    reg.AddStruct<ParticleGradient>("ParticleGradient")
        .Field("colorKeys", &ParticleGradient::colorKeys)
        .Field("alphaKeys", &ParticleGradient::alphaKeys);
    reg.AddStruct<CurveKey>("CurveKey").Field("time", &CurveKey::time).Field("value", &CurveKey::value);
    reg.AddEnum<ParticleShape>({{"None", 0}, {"Cone", 1}, {"Circle", 2}, {"Box", 3}});
    reg.AddEnum<SimulationSpace>({{"Local", 0}, {"World", 1}});

    using P = ParticleSystem;
    // The operation names differ from the methods behind them: "Play" runs PlayAll, "Stop" runs
    // StopAll and "Clear" runs ClearAll. Each static_cast fixes the signature to the one without
    // arguments, which picks the overload if there are several.
    reg.AddComponent<P>("ParticleSystem")
        .Base<Behaviour>()
        .Field("m_Duration", &P::m_Duration)
        .Field("m_Looping", &P::m_Looping)
        .Field("m_PlayOnAwake", &P::m_PlayOnAwake)
        .Field("m_StartDelay", &P::m_StartDelay)
        .Field("m_StartLifetime", &P::m_StartLifetime)
        .Field("m_StartSpeed", &P::m_StartSpeed)
        .Field("m_StartSize", &P::m_StartSize)
        .Field("m_StartRotation", &P::m_StartRotation)
        .Field("m_StartColor", &P::m_StartColor)
        .Field("m_GravityModifier", &P::m_GravityModifier)
        .Field("m_SimulationSpace", &P::m_SimulationSpace)
        .Field("m_MaxParticles", &P::m_MaxParticles)
        .Field("m_RandomSeed", &P::m_RandomSeed)
        .Field("m_RateOverTime", &P::m_RateOverTime)
        .Field("m_Bursts", &P::m_Bursts)
        .Field("m_Shape", &P::m_Shape)
        .Field("m_ShapeAngle", &P::m_ShapeAngle)
        .Field("m_ShapeRadius", &P::m_ShapeRadius)
        .Field("m_ShapeBox", &P::m_ShapeBox)
        .Field("m_ColorOverLifetimeEnabled", &P::m_ColorOverLifetimeEnabled)
        .Field("m_ColorOverLifetime", &P::m_ColorOverLifetime)
        .Field("m_SizeOverLifetimeEnabled", &P::m_SizeOverLifetimeEnabled)
        .Field("m_SizeOverLifetime", &P::m_SizeOverLifetime)
        .Field("m_Material", &P::m_Material)
        .Field("m_SortingLayer", &P::m_SortingLayer)
        .Field("m_SortingOrder", &P::m_SortingOrder)
        .Op("Play", static_cast<void (P::*)()>(&P::PlayAll))
        .Op("Stop", static_cast<void (P::*)()>(&P::StopAll))
        .Op("Clear", static_cast<void (P::*)()>(&P::ClearAll));
}

}  // namespace engine
