#pragma once
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

namespace engine {
class Camera;
class CommandList;
class SpriteRenderer;
}  // namespace engine

namespace ozla {

class LightSource;
class LightSettings2D;

/// One per lit scene: every frame after the updates, re-records the main camera's light pass (run before its
/// sprites): per light, the shadow casters seen from the light into a small square map, a one-row lookup of
/// the nearest caster per direction, the lit area from it, added tinted into a screen-sized light map that
/// lit sprites read.
class ShadowController : public engine::Behaviour {
public:
    /// n stands for a square map of 2 << n pixels.
    enum class ShadowmapResolution { Res128 = 6, Res256 = 7, Res512 = 8, Res1024 = 9, Res2048 = 10, Res4096 = 11 };
    enum class ShadowBlendMode { Additive = 0, Multiplicative = 1 };

    ShadowmapResolution MapResolution = ShadowmapResolution::Res256;
    engine::Texture::Filter textureFilterMode = engine::Texture::Filter::Linear;
    float alphaThreshold = 0.3f;
    engine::Color shadowColor{0.f, 0.f, 0.f, 1.f};
    ShadowBlendMode blendMode = ShadowBlendMode::Additive;
    /// While every light is round and reaches no caster, the light map is the view's size divided by this (at
    /// least 1): such light is smooth, so a smaller map read filtered shows it the same for a fraction of the fill.
    int lightMapDivisor = 2;

    std::vector<LightSource*> lights;
    std::vector<LightSettings2D*> lit;
    std::vector<LightSettings2D*> occluders;

    engine::Material occlusion{"shaders/2DLighting/Occluder"};
    engine::Material lookupMat{"shaders/2DLighting/Lookup"};
    engine::Material lightMat{"shaders/2DLighting/Light"};
    engine::Material lightAccumulation{"shaders/2DLighting/Accumulation"};

    /// Lets a camera that keeps its picture (a world's backdrop) keep it under moving lights: its lit sprites
    /// draw at the map's floor into the kept picture and the lights are put onto the picture afterwards, over
    /// their squares only. Used where that gives the same picture (multiplicative blend, one ambient).
    bool pictureLight = true;

    std::shared_ptr<engine::CommandList> buffer;
    int lightmap = -1, occlusionMap = -1, lookupMap = -1, lightAreaMap = -1;
    engine::Ref<engine::Camera> renderingCamera;

    /// The latest controller to start has finished initialising.
    static bool m_Init;

    ShadowController();

    engine::Routine InitCoroutine();
    /// The keyword the shaders see for a resolution ("QUALITY_CRAP" … "QUALITY_BEST").
    static const char* QualityKeyword(ShadowmapResolution _resolution);

    void Start() override;
    void LateUpdate() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Gathers lights and settings and records the pass; records nothing without GL or without a screen.
    void Record();
    /// The main camera of the controller's scene, else the main camera.
    engine::Camera* PickCamera();
    /// Moves the pass to a new main camera when its camera went.
    void FollowCamera();
    /// Detaches the pass and forgets every global it set, so nothing reads a stale light map.
    void Release();
    /// Whether the camera's lit sprites can go into its kept picture this frame; `_floor` gets the map's floor
    /// they are drawn at (rgb) and their ambient (a).
    bool PictureLightFits(const engine::Camera& _camera, engine::Color& _floor) const;
    /// Fills m_reached with the casters within reach of the light's square; true when there is any.
    bool Reached(const LightSource& _light);
    /// Attaches the pass before the camera's sprites (they read the map) or after them (over its picture).
    void AttachPass(engine::Camera& _camera, bool _afterSprites);

    bool m_ready = false;
    /// The pass runs over the camera's kept picture (after its sprites) this frame.
    bool m_picture = false;
    /// Where the pass is attached now: false before the sprites, true after them.
    bool m_attachedAfter = false;
    engine::Color m_floor = engine::Color::White();
    std::shared_ptr<const engine::Material> m_occlusion, m_lookup, m_light, m_accumulation, m_pictureLight;
    std::vector<const engine::SpriteRenderer*> m_casters;
    /// World bounds of m_casters (min x, min y, max x, max y), taken once a frame.
    std::vector<glm::vec4> m_casterBounds;
    /// The casters reaching the light being recorded.
    std::vector<const engine::SpriteRenderer*> m_reached;
    /// This frame's lights that draw (on, covering an area).
    std::vector<LightSource*> m_drawn;
    /// Tiles in each atlas of the pass.
    int m_tiles = 1;
};

}  // namespace ozla
