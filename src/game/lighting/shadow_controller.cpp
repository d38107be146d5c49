#include "game/lighting/shadow_controller.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/command_list.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_target_pool.hpp"
#include "engine/render/shader_keywords.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture_cache.hpp"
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
                  kLightmapSet = "_LightmapSet", kOccTile = "_OccTile", kLookupRow = "_LookupRow", kAreaTile = "_AreaTile",
                  kPictureFloor = "_PictureFloor", kSmallMap = "LIGHTMAP_SMALL";

// The light map keeps 8 bits a channel: the floor a picture is drawn at is the value the map really holds.
float Stored(float _v) { return std::round(std::clamp(_v, 0.f, 1.f) * 255.f) / 255.f; }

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
    // These passes write whole opaque texels (the occluder one discards the rest): blending would only cost fill.
    auto opaque = [](const engine::Material& _m) {
        auto m = std::make_shared<engine::Material>(_m);
        m->SetFloat("_Opaque", 1.f);
        return std::shared_ptr<const engine::Material>(std::move(m));
    };
    m_occlusion = opaque(occlusion);
    m_lookup = opaque(lookupMat);
    m_light = opaque(lightMat);
    m_accumulation = std::make_shared<const engine::Material>(lightAccumulation);
    m_pictureLight = opaque(engine::Material("shaders/2DLighting/PictureLight"));
    m_attachedAfter = false;
    if (engine::Camera* cam = renderingCamera.get()) cam->AddCommandList(buffer, engine::Camera::ListPoint::BeforeSprites);
    else engine::Log::Warning("ShadowController on " + entity().name() + ": no main camera; the scene stays unlit");
    MapResolution = ShadowmapResolution::Res128;
    m_ready = true;
    m_Init = true;
    co_await engine::NextFrame{};
}

void ShadowController::OnEnable() {
    if (!m_ready) return;
    if (engine::Camera* cam = renderingCamera.get()) cam->AddCommandList(buffer, m_attachedAfter ? engine::Camera::ListPoint::AfterSprites : engine::Camera::ListPoint::BeforeSprites);
}

void ShadowController::AttachPass(engine::Camera& _camera, bool _afterSprites) {
    if (m_attachedAfter == _afterSprites) return;
    m_attachedAfter = _afterSprites;
    _camera.AddCommandList(buffer, _afterSprites ? engine::Camera::ListPoint::AfterSprites : engine::Camera::ListPoint::BeforeSprites);
}

bool ShadowController::PictureLightFits(const engine::Camera& _camera, engine::Color& _floor) const {
    if (!pictureLight || blendMode != ShadowBlendMode::Multiplicative || !_camera.canKeepPicture()) return false;
    for (const auto& l : _camera.commandListsBeforeSprites())
        if (l != buffer) return false;
    // Every sprite the camera draws must be a plain lit one of one ambient: then lighting each layer and
    // lighting their picture multiply the same pixels by the same map.
    const unsigned mask = _camera.cullingMask();
    float ambient = -1.f;
    std::size_t n = 0;
    for (const LightSettings2D* s : lit) {
        const engine::SpriteRenderer* sr = s->rend.get();
        if (!sr || !sr->isActiveAndEnabled() || !(mask & (1u << (sr->entity().layer() & 31)))) continue;
        if (s->dissolves() || s->standard.shader() != engine::Material::kDefaultShader) return false;
        const float a = std::clamp(s->Ambient, 0.f, 1.f);
        if (ambient >= 0.f && a != ambient) return false;
        ambient = a;
        ++n;
    }
    if (n == 0 || n != engine::SpriteRenderer::CountOnLayers(mask)) return false;
    const float f[3] = {ambient + (1.f - ambient) * Stored(shadowColor.r), ambient + (1.f - ambient) * Stored(shadowColor.g),
                        ambient + (1.f - ambient) * Stored(shadowColor.b)};
    // The lights divide by the floor: one near black would blow the picture's rounding up into bands.
    for (float v : f)
        if (v < 0.1f) return false;
    _floor = engine::Color(f[0], f[1], f[2], ambient);
    return true;
}

void ShadowController::OnDisable() { Release(); }

void ShadowController::OnDestroy() { Release(); }

void ShadowController::Release() {
    if (buffer) {
        if (engine::Camera* cam = renderingCamera.get()) cam->RemoveCommandList(buffer);
        buffer->Clear();
    }
    if (m_picture)
        for (LightSettings2D* s : LightSettings2D::Active()) s->SetPictureLit(false);
    m_picture = false;
    if (!m_ready) return;
    for (const std::string& k : kQuality) engine::ShaderKeywords::Disable(k);
    engine::ShaderKeywords::Disable(kSmallMap);
    if (engine::RenderSystem* rs = engine::RenderSystem::Current()) {
        for (const std::string* name : {&kAlpha, &kLightMvp, &kLightProj, &kResolution, &kSampleRange, &kOccTex, &kIntensity, &kBlurring,
                                        &kLightArea, &kLightColor, &kLightmap, &kBlendMode, &kLightmapSet, &kOccTile, &kLookupRow,
                                        &kAreaTile, &kPictureFloor})
            rs->ClearGlobal(*name);
    }
}

bool ShadowController::Reached(const LightSource& _light) {
    const glm::vec3 at = _light.transform().position();
    const float reach = float(_light.size) * 0.7072f;
    m_reached.clear();
    for (std::size_t c = 0; c < m_casters.size(); ++c) {
        const glm::vec4& b = m_casterBounds[c];
        if (b.z >= at.x - reach && b.x <= at.x + reach && b.w >= at.y - reach && b.y <= at.y + reach) m_reached.push_back(m_casters[c]);
    }
    return !m_reached.empty();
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
    want->AddCommandList(buffer, m_attachedAfter ? engine::Camera::ListPoint::AfterSprites : engine::Camera::ListPoint::BeforeSprites);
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
    engine::Camera* cam = renderingCamera.get();
    const bool picture = cam && PictureLightFits(*cam, m_floor);
    if (picture || m_picture) {
        const unsigned mask = cam ? cam->cullingMask() : 0u;
        for (LightSettings2D* s : LightSettings2D::Active()) {
            const engine::SpriteRenderer* sr = s->rend.get();
            s->SetPictureLit(picture && sr && (mask & (1u << (sr->entity().layer() & 31))), m_floor);
        }
    }
    m_picture = picture;
    if (cam) AttachPass(*cam, picture);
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
    m_casters.clear();
    m_casterBounds.clear();
    for (const LightSettings2D* o : occluders)
        if (const engine::SpriteRenderer* sr = o->rend.get()) {
            m_casters.push_back(sr);
            const engine::Bounds2D b = sr->bounds();
            m_casterBounds.emplace_back(b.min.x, b.min.y, b.max.x, b.max.y);
        }
    m_drawn.clear();
    for (LightSource* light : lights)
        // A light covering no area would build a degenerate projection: it lights nothing.
        if (light->on && light->size > 0) m_drawn.push_back(light);
    // Round lights that no caster shades fade smoothly to their edge: a smaller map read filtered shows them as
    // they are. A cone's sides and a shadow's border are sharp and keep a map of the view's size.
    bool soft = true;
    for (std::size_t i = 0; i < m_drawn.size() && soft; ++i) soft = m_drawn[i]->angle >= 360.f && !Reached(*m_drawn[i]);
    const int divisor = soft ? std::max(1, lightMapDivisor) : 1;
    // Lit shaders read a map of the view's size texel by texel and a smaller one filtered.
    if (divisor > 1) engine::ShaderKeywords::Enable(kSmallMap);
    else engine::ShaderKeywords::Disable(kSmallMap);
    const auto map = engine::RenderTargetPool::Get(lightmap, std::max(1, int(screen.x) / divisor), std::max(1, int(screen.y) / divisor), textureFilterMode);
    buffer->SetRenderTarget(map, true);
    buffer->ClearRenderTarget(shadowColor);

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

        // Only casters within reach of a light's square (turned any way) can shade it: the rest cost fill for
        // nothing. When no light of the batch has one, every direction reaches its edge, which a white lookup
        // says without the caster and lookup passes (two target switches fewer, each a wait on software GL).
        bool shaded = false;
        for (int i = 0; i < n && !shaded; ++i) shaded = Reached(*m_drawn[first + std::size_t(i)]);
        for (int i = 0; i < n; ++i) m_drawn[first + std::size_t(i)]->RecalculateMatrices();
        if (shaded) {
            buffer->SetRenderTarget(occ);
            buffer->ClearRenderTarget(engine::Color{0.f, 0.f, 0.f, 0.f});
            buffer->SetGlobalFloat(kAlpha, alphaThreshold);
            for (int i = 0; i < n; ++i) {
                LightSource* light = m_drawn[first + std::size_t(i)];
                buffer->SetViewport({0.f, float(i * s), float(s), float(s)});
                buffer->SetGlobalMatrix(kLightMvp, light->mvp);
                // GL renders into textures with the same orientation it samples them: no flip.
                buffer->SetGlobalMatrix(kLightProj, light->orthoProj);
                if (Reached(*light)) buffer->DrawRenderers(m_reached.data(), m_reached.size(), m_occlusion);
            }

            buffer->SetRenderTarget(lookup);
            buffer->SetGlobalTexture(kOccTex, occ->texture());
            for (int i = 0; i < n; ++i) {
                LightSource* light = m_drawn[first + std::size_t(i)];
                buffer->SetViewport({0.f, float(i), float(s), 1.f});
                buffer->SetGlobalFloat(kSampleRange, light->angle / 360.f);
                buffer->SetGlobalVector(kOccTile, glm::vec4(0.f, float(i) / rows, 1.f, 1.f / rows));
                buffer->Blit(occ->texture(), nullptr, m_lookup);
            }
        }
        const std::shared_ptr<engine::Texture> lookupTexture = shaded ? lookup->texture() : engine::TextureCache::White();
        // The light pass reads the map's resolution too (its blur is counted in lookup texels).
        buffer->SetGlobalVector(kResolution, resolution);

        buffer->SetRenderTarget(area);
        for (int i = 0; i < n; ++i) {
            LightSource* light = m_drawn[first + std::size_t(i)];
            buffer->SetViewport({0.f, float(i * s), float(s), float(s)});
            buffer->SetGlobalFloat(kSampleRange, light->angle / 360.f);
            buffer->SetGlobalFloat(kIntensity, light->intensity);
            buffer->SetGlobalFloat(kBlurring, light->blurAmount);
            buffer->SetGlobalFloat(kLookupRow, (float(i) + 0.5f) / rows);
            buffer->Blit(lookupTexture, nullptr, m_light);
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
    if (!m_picture) return;
    // Outside the lights' squares the map holds its floor, which the kept picture already shows: only the
    // squares are drawn again, from the picture and the map.
    buffer->SetRenderTarget(nullptr);
    buffer->SetGlobalVector(kPictureFloor, m_floor.ToVec4());
    for (LightSource* light : m_drawn) buffer->DrawQuad(light->lightMvp, m_pictureLight);
}

}  // namespace ozla
