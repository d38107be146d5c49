#include "game/lighting/shadow_controller.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/command_list.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_target_pool.hpp"
#include "engine/render/shader_keywords.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/lighting/light_settings_2d.hpp"
#include "game/lighting/light_source.hpp"

namespace ozla {

bool ShadowController::m_Init = false;

namespace {

// Built once: the pass is recorded every frame and must not allocate.
const std::array<std::string, 6> kQuality = {"QUALITY_CRAP", "QUALITY_LOW", "QUALITY_NORMAL", "QUALITY_HIGH", "QUALITY_HIGHER", "QUALITY_BEST"};
const std::string kAlpha = "_Alpha", kLightMvp = "LIGHT_MVP", kLightProj = "LIGHT_PROJ", kResolution = "_Resolution",
                  kSampleRange = "_SampleRange", kOccTex = "_OccTex", kIntensity = "_Intensity", kBlurring = "_Blurring",
                  kLightArea = "LightArea_RT", kLightColor = "LightColor", kLightmap = "Lightmap_RT", kBlendMode = "_BlendMode",
                  kLightmapSet = "_LightmapSet", kOccTile = "_OccTile", kLookupRow = "_LookupRow", kAreaTile = "_AreaTile";

int QualityIndex(ShadowController::ShadowmapResolution _r) {
    const int i = static_cast<int>(_r) - static_cast<int>(ShadowController::ShadowmapResolution::Res128);
    return i < 0 ? 0 : (i > 5 ? 5 : i);
}

}  // namespace

ShadowController::ShadowController() { lightAccumulation.SetFloat("_Blend", 1.f); }

const char* ShadowController::QualityKeyword(ShadowmapResolution _resolution) { return kQuality[std::size_t(QualityIndex(_resolution))].c_str(); }

void ShadowController::Start() {
    renderingCamera = PickCamera();
    m_Init = false;
    StartRoutine(InitCoroutine());
}

engine::Routine ShadowController::InitCoroutine() {
    // The light quad is the unit quad the command list draws; no mesh asset is needed.
    buffer = std::make_shared<engine::CommandList>();
    occluders.clear();
    lit.clear();
    lightmap = engine::RenderTargetPool::NameToId(kLightmap);
    occlusionMap = engine::RenderTargetPool::NameToId("Occluders_RT");
    lookupMap = engine::RenderTargetPool::NameToId("Lookup_RT");
    lightAreaMap = engine::RenderTargetPool::NameToId(kLightArea);
    m_occlusion = std::make_shared<const engine::Material>(occlusion);
    m_lookup = std::make_shared<const engine::Material>(lookupMat);
    m_light = std::make_shared<const engine::Material>(lightMat);
    m_accumulation = std::make_shared<const engine::Material>(lightAccumulation);
    if (engine::Camera* cam = renderingCamera.get()) cam->AddCommandList(buffer, engine::Camera::ListPoint::BeforeSprites);
    else engine::Log::Warning("ShadowController on " + entity().name() + ": no main camera; the scene stays unlit");
    MapResolution = ShadowmapResolution::Res128;
    m_ready = true;
    m_Init = true;
    co_await engine::NextFrame{};
}

void ShadowController::OnEnable() {
    if (!m_ready) return;
    if (engine::Camera* cam = renderingCamera.get()) cam->AddCommandList(buffer, engine::Camera::ListPoint::BeforeSprites);
}

void ShadowController::OnDisable() { Release(); }

void ShadowController::OnDestroy() { Release(); }

void ShadowController::Release() {
    if (buffer) {
        if (engine::Camera* cam = renderingCamera.get()) cam->RemoveCommandList(buffer);
        buffer->Clear();
    }
    if (!m_ready) return;
    for (const std::string& k : kQuality) engine::ShaderKeywords::Disable(k);
    if (engine::RenderSystem* rs = engine::RenderSystem::Current()) {
        for (const std::string* name : {&kAlpha, &kLightMvp, &kLightProj, &kResolution, &kSampleRange, &kOccTex, &kIntensity, &kBlurring,
                                        &kLightArea, &kLightColor, &kLightmap, &kBlendMode, &kLightmapSet, &kOccTile, &kLookupRow,
                                        &kAreaTile})
            rs->ClearGlobal(*name);
    }
}

engine::Camera* ShadowController::PickCamera() {
    // The camera of the controller's own scene draws what it lights (a world's background under its stages).
    engine::Camera* own = engine::Camera::mainIn(entity().scene());
    return own ? own : engine::Camera::main();
}

void ShadowController::FollowCamera() {
    // A camera that went (its scene was unloaded) hands the pass to the main camera of the time.
    engine::Camera* have = renderingCamera.get();
    if (have) return;
    engine::Camera* want = PickCamera();
    if (!want) return;
    renderingCamera = want;
    want->AddCommandList(buffer, engine::Camera::ListPoint::BeforeSprites);
}

void ShadowController::LateUpdate() {
    if (!m_ready) return;
    FollowCamera();
    for (const std::string& k : kQuality) engine::ShaderKeywords::Disable(k);
    engine::ShaderKeywords::Enable(kQuality[std::size_t(QualityIndex(MapResolution))]);
    occluders.clear();
    lit.clear();
    lights.clear();
    for (LightSettings2D* s : LightSettings2D::Active()) {
        if (s->CastShadows) occluders.push_back(s);
        if (s->RecieveShadows) lit.push_back(s);
    }
    for (LightSource* l : LightSource::Active()) lights.push_back(l);
    Record();
}

void ShadowController::Record() {
    if (!buffer) return;
    buffer->Clear();
    engine::RenderSystem* rs = engine::RenderSystem::Current();
    engine::Camera* cam = renderingCamera.get();
    if (!rs || !rs->hasGL() || !cam) return;
    // A view of no size (a screen or viewport of zero width or height) has no light map to draw: the frame
    // goes unlit instead of building a map of nothing.
    const glm::vec4 view = cam->pixelRect();
    if (view.z < 1.f || view.w < 1.f) return;
    const glm::vec2 screen = cam->targetSize();
    const auto map = engine::RenderTargetPool::Get(lightmap, int(screen.x), int(screen.y), textureFilterMode);
    buffer->SetRenderTarget(map, true);
    buffer->ClearRenderTarget(shadowColor);

    m_casters.clear();
    for (const LightSettings2D* o : occluders)
        if (const engine::SpriteRenderer* sr = o->rend.get()) m_casters.push_back(sr);
    m_drawn.clear();
    for (LightSource* light : lights)
        // A light covering no area would build a degenerate projection: it lights nothing.
        if (light->on && light->size > 0) m_drawn.push_back(light);

    // Every light's maps are tiles of one atlas per pass, so the pass switches targets four times in all
    // rather than four times per light (each switch costs a flush on tiled and software GL).
    const int s = 2 << static_cast<int>(MapResolution);
    const int maxTiles = std::max(1, 4096 / s);
    for (std::size_t first = 0; first < m_drawn.size(); first += std::size_t(maxTiles)) {
        const int n = static_cast<int>(std::min(m_drawn.size() - first, std::size_t(maxTiles)));
        // Grown to a power of two and never shrunk: a light switched on or off makes no new target.
        while (m_tiles < n) m_tiles = std::min(maxTiles, m_tiles * 2);
        const float rows = static_cast<float>(m_tiles);
        const auto occ = engine::RenderTargetPool::Get(occlusionMap, s, s * m_tiles, textureFilterMode);
        const auto lookup = engine::RenderTargetPool::Get(lookupMap, s, m_tiles, textureFilterMode);
        const auto area = engine::RenderTargetPool::Get(lightAreaMap, s, s * m_tiles, textureFilterMode);
        const glm::vec4 resolution{float(s), float(s), 0.f, 0.f};

        buffer->SetRenderTarget(occ);
        buffer->ClearRenderTarget(engine::Color{0.f, 0.f, 0.f, 0.f});
        buffer->SetGlobalFloat(kAlpha, alphaThreshold);
        for (int i = 0; i < n; ++i) {
            LightSource* light = m_drawn[first + std::size_t(i)];
            light->RecalculateMatrices();
            buffer->SetViewport({0.f, float(i * s), float(s), float(s)});
            buffer->SetGlobalMatrix(kLightMvp, light->mvp);
            // GL renders into textures with the same orientation it samples them: no flip.
            buffer->SetGlobalMatrix(kLightProj, light->orthoProj);
            buffer->DrawRenderers(m_casters.data(), m_casters.size(), m_occlusion);
        }

        buffer->SetRenderTarget(lookup);
        buffer->SetGlobalVector(kResolution, resolution);
        buffer->SetGlobalTexture(kOccTex, occ->texture());
        for (int i = 0; i < n; ++i) {
            LightSource* light = m_drawn[first + std::size_t(i)];
            buffer->SetViewport({0.f, float(i), float(s), 1.f});
            buffer->SetGlobalFloat(kSampleRange, light->angle / 360.f);
            buffer->SetGlobalVector(kOccTile, glm::vec4(0.f, float(i) / rows, 1.f, 1.f / rows));
            buffer->Blit(occ->texture(), nullptr, m_lookup);
        }

        buffer->SetRenderTarget(area);
        for (int i = 0; i < n; ++i) {
            LightSource* light = m_drawn[first + std::size_t(i)];
            buffer->SetViewport({0.f, float(i * s), float(s), float(s)});
            buffer->SetGlobalFloat(kSampleRange, light->angle / 360.f);
            buffer->SetGlobalFloat(kIntensity, light->intensity);
            buffer->SetGlobalFloat(kBlurring, light->blurAmount);
            buffer->SetGlobalFloat(kLookupRow, (float(i) + 0.5f) / rows);
            buffer->Blit(lookup->texture(), nullptr, m_light);
        }

        buffer->SetRenderTarget(map, true);
        buffer->SetGlobalTexture(kLightArea, area->texture());
        for (int i = 0; i < n; ++i) {
            LightSource* light = m_drawn[first + std::size_t(i)];
            buffer->SetGlobalVector(kAreaTile, glm::vec4(0.f, float(i) / rows, 1.f, 1.f / rows));
            buffer->SetGlobalVector(kLightColor, light->lightColor.ToVec4());
            buffer->DrawQuad(light->lightMvp, m_accumulation);
        }
    }
    buffer->SetGlobalTexture(kLightmap, map->texture());
    buffer->SetGlobalFloat(kBlendMode, static_cast<float>(blendMode));
    buffer->SetGlobalFloat(kLightmapSet, 1.f);
}

}  // namespace ozla
