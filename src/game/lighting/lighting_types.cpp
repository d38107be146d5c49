/*
 * Makes the 2D lighting components known to the engine's type registry under string names. The
 * enums are registered first, ahead of the ShadowController fields that use them. State worked out
 * at run time, such as the light matrices, the gathered lists and the render target ids, is not
 * registered.
 */
#include "game/lighting/lighting_types.hpp"

#include "engine/core/registry.hpp"
#include "game/lighting/light_settings_2d.hpp"
#include "game/lighting/light_source.hpp"
#include "game/lighting/shadow_controller.hpp"

namespace ozla {

void RegisterLightingTypes() {
    auto& r = engine::TypeRegistry::Get();
    using Res = ShadowController::ShadowmapResolution;
    // The numbers repeat the enum's own values and must change with it: Record computes the map
    // side as 2 << n, so 7 gives 256.
    r.AddEnum<Res>({{"Res128", 6}, {"Res256", 7}, {"Res512", 8}, {"Res1024", 9}, {"Res2048", 10}, {"Res4096", 11}});
    r.AddEnum<ShadowController::ShadowBlendMode>({{"Additive", 0}, {"Multiplicative", 1}});
    r.AddEnum<engine::Texture::Filter>({{"Bilinear", 0}, {"Point", 1}});
    r.AddComponent<LightSource>("LightSource")
        .Field("angle", &LightSource::angle)
        .Field("intensity", &LightSource::intensity)
        .Field("blurAmount", &LightSource::blurAmount)
        .Field("lightColor", &LightSource::lightColor)
        .Field("size", &LightSource::size)
        .Field("on", &LightSource::on)
        .Op("RecalculateMatrices", &LightSource::RecalculateMatrices);
    // ShadowController reads both shadow flags again each LateUpdate, so a change shows in the
    // next pass it records.
    r.AddComponent<LightSettings2D>("LightSettings2D")
        .Field("CastShadows", &LightSettings2D::CastShadows)
        .Field("RecieveShadows", &LightSettings2D::RecieveShadows)
        .Field("Ambient", &LightSettings2D::Ambient);
    // InitCoroutine sets MapResolution to Res128, replacing a value set earlier, and copies the
    // four materials registered here for the pass to draw with.
    r.AddComponent<ShadowController>("ShadowController")
        .Field("MapResolution", &ShadowController::MapResolution)
        .Field("textureFilterMode", &ShadowController::textureFilterMode)
        .Field("alphaThreshold", &ShadowController::alphaThreshold)
        .Field("shadowColor", &ShadowController::shadowColor)
        .Field("blendMode", &ShadowController::blendMode)
        .Field("lightMapDivisor", &ShadowController::lightMapDivisor)
        .Field("pictureLight", &ShadowController::pictureLight)
        .Field("occlusion", &ShadowController::occlusion)
        .Field("lookupMat", &ShadowController::lookupMat)
        .Field("lightMat", &ShadowController::lightMat)
        .Field("lightAccumulation", &ShadowController::lightAccumulation);
}

}  // namespace ozla
