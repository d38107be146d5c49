// The per-frame drawing of the render system: cameras, particles, command lists, screen quads, screenshots.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cmath>
#include <cstring>

#include <SDL2/SDL.h>
#include "engine/render/gl_api.hpp"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/command_list.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/render/render_registry.hpp"
#include "engine/render/render_system_impl.hpp"
#include "engine/render/render_target.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {

namespace {

// The three arrays are matched by index, so a caller has to list the corners in the same order in
// each of them. _v needs room for four vertices.
void FillQuad(BatchVertex* _v, const glm::vec3 (&_world)[4], const glm::vec2 (&_uv)[4], std::uint32_t _color, const glm::vec2 (&_local)[4]) {
    for (int i = 0; i < 4; ++i) _v[i] = {_world[i].x, _world[i].y, _world[i].z, _uv[i].x, _uv[i].y, _color, _local[i].x, _local[i].y};
}

}  // namespace

// Adds one sprite to the current batch and tells whether it did; an empty sprite name or a culled
// sprite gives false. The resolved image and the world corners are kept in the renderer's m_drawn
// fields and rebuilt when their inputs change. With _anyOrder the sorting layer and order go in as
// 0, so they no longer hold the batch to a draw order. The view bounds matter just when _cull is
// set.
bool RenderSystem::Impl::AddSprite(const SpriteRenderer& _sr, const Material* _material, const glm::vec2& _viewMin, const glm::vec2& _viewMax,
                                   bool _cull, bool _anyOrder) {
    if (_sr.m_Sprite.empty()) return false;
    // Folds both reload counters into one number, so a step of either one makes the stored sprite
    // stale. PrefetchNewTextures compares against the same formula, so the two must change
    // together.
    const unsigned gen = SpriteLibrary::Generation() * 131u + TextureCache::Generation();
    if (!_sr.m_drawnInfo || _sr.m_drawnGeneration != gen || _sr.m_drawnRevision != _sr.m_spriteRevision) {
        _sr.m_drawnRevision = _sr.m_spriteRevision;
        _sr.m_drawnInfo = &SpriteLibrary::Resolve(_sr.m_Sprite);
        _sr.m_drawnTexture = _sr.m_drawnInfo->texturePath.empty()
                                 ? TextureCache::Placeholder()
                                 : TextureCache::Load(_sr.m_drawnInfo->texturePath, _sr.m_drawnInfo->pointFilter ? Texture::Filter::Point : Texture::Filter::Linear);
        _sr.m_drawnGeneration = gen;
        // The new image may have another size or pivot, so the stored transform version is dropped
        // to have the corners below built again.
        _sr.m_drawnTransformVersion = 0;
    }
    const SpriteInfo& info = *_sr.m_drawnInfo;
    // Bits 1 and 2 hold the flips and bit 4 is set in every case, so the value cannot be 0: no
    // flip gives 4, both flips give 7.
    const unsigned flips = (_sr.m_FlipX ? 1u : 0u) | (_sr.m_FlipY ? 2u : 0u) | 4u;
    const std::uint32_t version = _sr.transform().version();
    if (_sr.m_drawnTransformVersion != version || _sr.m_drawnFlips != flips || _sr.m_drawnGeneration != gen) {
        // Static sprites (most of a stage) skip the matrix work entirely.
        const glm::vec2 size = info.size();
        // The pivot is a fraction of the size. A 2 by 1 sprite with pivot (0.5, 0.5) runs from
        // (-1, -0.5) to (1, 0.5). The flips below negate these offsets, which mirrors the sprite
        // about its pivot and leaves the pivot in place.
        const glm::vec2 lo = -info.pivot * size;
        const glm::vec2 hi = lo + size;
        glm::vec2* local = _sr.m_drawnLocal;
        local[0] = {lo.x, lo.y};
        local[1] = {hi.x, lo.y};
        local[2] = {hi.x, hi.y};
        local[3] = {lo.x, hi.y};
        for (int i = 0; i < 4; ++i) {
            if (_sr.m_FlipX) local[i].x = -local[i].x;
            if (_sr.m_FlipY) local[i].y = -local[i].y;
        }
        const glm::mat4 m = _sr.transform().localToWorldMatrix();
        // The bounds start inside out so that the first corner sets both of them. They are taken
        // from the transformed corners, so the box also encloses a rotated sprite.
        _sr.m_drawnMin = glm::vec2(1e30f);
        _sr.m_drawnMax = glm::vec2(-1e30f);
        for (int i = 0; i < 4; ++i) {
            _sr.m_drawnWorld[i] = glm::vec3(m * glm::vec4(local[i], 0.f, 1.f));
            _sr.m_drawnMin = glm::min(_sr.m_drawnMin, glm::vec2(_sr.m_drawnWorld[i]));
            _sr.m_drawnMax = glm::max(_sr.m_drawnMax, glm::vec2(_sr.m_drawnWorld[i]));
        }
        _sr.m_drawnTransformVersion = version;
        _sr.m_drawnFlips = flips;
    }
    const glm::vec2 wmin = _sr.m_drawnMin, wmax = _sr.m_drawnMax;
    const auto& world = _sr.m_drawnWorld;
    const auto& local = _sr.m_drawnLocal;
    // A box that just touches the view edge is still drawn. The test comes after the corners are
    // stored, so a culled static sprite costs little more than this comparison in the next frame.
    if (_cull && (wmax.x < _viewMin.x || wmin.x > _viewMax.x || wmax.y < _viewMin.y || wmin.y > _viewMax.y)) return false;
    // A placeholder shows its whole checker; real sprites their rect (v counts from the image's top).
    const glm::vec4 uv = info.placeholder ? glm::vec4(0.f, 0.f, 1.f, 1.f) : info.uv();
    // The lower corners take the larger v: for the whole image, corner 0 gets (0, 1) and corner 2
    // gets (1, 0).
    const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    const Color c = _sr.m_Color;
    // A material passed in replaces the sprite's own; the Renderers command uses this to draw
    // sprites with another shader.
    const Material* mat = _material ? _material : &_sr.m_Material;
    BatchVertex* v = _anyOrder ? batcher->Add(0, 0, mat, _sr.m_drawnTexture.get(), 1, _sr.InstanceId())
                               : batcher->Add(_sr.m_SortingLayer, _sr.m_SortingOrder, mat, _sr.m_drawnTexture.get(), 1, _sr.InstanceId());
    const Texture* tex = _sr.m_drawnTexture.get();
    const int h = tex ? tex->height() : 0;
    // The plain shader draws nothing where the image is fully transparent, so a sprite of the image's whole
    // height can leave out the empty rows above and below what it shows (a backdrop's sky-high emptiness): the
    // same picture for less fill. One empty row stays on each side for the bilinear filter.
    if (h > 2 && !info.placeholder && !tex->opaque() && info.rect.y <= 0.f && info.rect.w >= float(h) && mat->shader() == Material::kDefaultShader &&
        !SpriteBatcher::WritesOpaque(mat)) {
        // For an image 100 rows high with rows 20 to 69 visible, top is 19 and bottom is 70. That
        // makes s0 0.29 and s1 0.81, measured from the lower edge, so the quad covers 52 of the
        // 100 rows.
        const int top = std::max(0, tex->firstVisibleRow() - 1), bottom = std::min(h - 1, tex->lastVisibleRow() + 1);
        // When there is no row to show or no row to cut, the full quad further down is used.
        if (top <= bottom && (top > 0 || bottom < h - 1)) {
            // Corners 0 and 1 lie on the image's bottom row, 2 and 3 on its top one.
            const float s0 = 1.f - float(bottom + 1) / float(h), s1 = 1.f - float(top) / float(h);
            glm::vec3 w[4];
            glm::vec2 u[4], l[4];
            // Both side edges, 0 to 3 and 1 to 2, are cut at the same fractions in world, texture
            // and local coordinates. The shorter quad is therefore an exact part of the full one,
            // also when the sprite is rotated or flipped.
            for (int side = 0; side < 2; ++side) {
                const int lo = side == 0 ? 0 : 1, hi = side == 0 ? 3 : 2;
                w[lo] = glm::mix(world[lo], world[hi], s0), w[hi] = glm::mix(world[lo], world[hi], s1);
                u[lo] = glm::mix(uvs[lo], uvs[hi], s0), u[hi] = glm::mix(uvs[lo], uvs[hi], s1);
                l[lo] = glm::mix(local[lo], local[hi], s0), l[hi] = glm::mix(local[lo], local[hi], s1);
            }
            FillQuad(v, w, u, PackColor(c.r, c.g, c.b, c.a), l);
            return true;
        }
    }
    FillQuad(v, world, uvs, PackColor(c.r, c.g, c.b, c.a), local);
    return true;
}

// Reserves one run of quads for the whole system with a single Add and then fills four vertices
// per particle. The count passed to Add and the loop must agree, so a particle cannot simply be
// skipped in the loop.
void RenderSystem::Impl::AddParticles(const ParticleSystem& _ps) {
    const auto& parts = _ps.particles();
    if (parts.empty()) return;
    const Material& mat = _ps.m_Material;
    std::shared_ptr<Texture> tex;
    // A texture set at run time wins over the path named in the material; without either, the
    // particle dot is used.
    if (auto rt = mat.runtimeTextures().find("_MainTex"); rt != mat.runtimeTextures().end()) tex = rt->second;
    else if (auto pt = mat.textures().find("_MainTex"); pt != mat.textures().end() && !pt->second.empty())
        tex = TextureCache::Load(SpriteLibrary::AssetPath(pt->second));
    else tex = TextureCache::ParticleDot();
    // The batcher gets a bare pointer, so passTextures holds the texture until the batch has been
    // flushed.
    passTextures.push_back(tex);
    const bool local = _ps.m_SimulationSpace == SimulationSpace::Local;
    // In local space just the centre of a particle goes through this matrix. Its size and rotation
    // do not follow the scale or rotation of the transform.
    const glm::mat4 m = local ? _ps.transform().localToWorldMatrix() : glm::mat4(1.f);
    BatchVertex* v = batcher->Add(_ps.m_SortingLayer, _ps.m_SortingOrder, &mat, tex.get(), static_cast<std::uint32_t>(parts.size()), _ps.InstanceId());
    const glm::vec2 uvs[4] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}};
    for (const auto& p : parts) {
        const glm::vec3 centre = local ? glm::vec3(m * glm::vec4(p.position, 1.f)) : p.position;
        const float h = _ps.ParticleSize(p) * 0.5f;
        const float r = glm::radians(p.rotation);
        const float cs = std::cos(r), sn = std::sin(r);
        // The unrotated corners also serve as the local coordinates of the vertices. The rotation
        // is counter-clockwise: at 90 degrees with h = 1, the corner (-1, -1) moves to (1, -1).
        glm::vec2 lc[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        glm::vec3 world[4];
        for (int i = 0; i < 4; ++i) world[i] = centre + glm::vec3(lc[i].x * cs - lc[i].y * sn, lc[i].x * sn + lc[i].y * cs, 0.f);
        const Color c = _ps.ParticleColor(p);
        FillQuad(v, world, uvs, PackColor(c.r, c.g, c.b, c.a), lc);
        v += 4;
    }
}

// glClear ignores the viewport, so the scissor box confines it to the camera's rectangle. The
// scissor test is switched off again because it would also cut later draws and blits. Flags other
// than Nothing and SolidColor clear depth and leave the colours alone.
void RenderSystem::Impl::ClearViewport(Camera::ClearFlags _flags, const Color& _color, const glm::vec4& _pr) {
    if (_flags == Camera::ClearFlags::Nothing) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(_pr.x), GLint(_pr.y), GLsizei(_pr.z), GLsizei(_pr.w));
    if (_flags == Camera::ClearFlags::SolidColor) {
        glClearColor(_color.r, _color.g, _color.b, _color.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Gathers the sprites and particles this camera sees into one batch, flushes it and returns the
// draw calls. The caller must have bound the framebuffer and set the viewport, since neither is
// done here.
int RenderSystem::Impl::DrawCameraContent(const Camera& _camera, const glm::mat4& _vp, const glm::vec2& _size, RenderStats& _stats) {
    glm::vec2 vmin, vmax;
    _camera.WorldRect(vmin, vmax);
    const unsigned mask = _camera.cullingMask();
    const auto t0 = std::chrono::steady_clock::now();
    batcher->Begin();
    passTextures.clear();
    for (SpriteRenderer* sr : RenderRegistry::Get().sprites.items()) {
        // The mask has one bit per layer. The & 31 keeps the shift within the width of the mask,
        // so layer 33 would test bit 1.
        if (!sr->IsAlive() || !(mask & (1u << (sr->entity().layer() & 31)))) continue;
        if (AddSprite(*sr, nullptr, vmin, vmax, true)) ++_stats.sprites;
    }
    for (ParticleSystem* ps : RenderRegistry::Get().particles.items()) {
        if (!ps->IsAlive() || ps->drawnByCanvas() || !(mask & (1u << (ps->entity().layer() & 31)))) continue;
        AddParticles(*ps);
        _stats.particles += static_cast<int>(ps->particleCount());
    }
    _stats.prepareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const int calls = batcher->Flush(_vp, _size, globals);
    // The sort happens inside Flush, after the timed span above, so its time is added separately.
    _stats.prepareMs += batcher->lastSortMs();
    return calls;
}

namespace {

// The running hash is part of each step, so the result depends on the order of the values as well
// as on the values.
void Mix(std::uint64_t& _h, std::uint64_t _v) {
    _h ^= _v + 0x9e3779b97f4a7c15ull + (_h << 6) + (_h >> 2);
}

// Hashes the bit patterns, not the numbers: 0 and -0 count as different, which costs at most an
// extra redraw.
void MixFloats(std::uint64_t& _h, const float* _f, int _n) {
    for (int i = 0; i < _n; ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &_f[i], sizeof bits);
        Mix(_h, bits);
    }
}

}  // namespace

// Hashes what decides the look of this camera's picture, so that DrawCamera can show a kept one
// when the hash is unchanged. Returns false, with _sig untouched, when the camera keeps no picture
// or when a particle system on its layers has live particles, since those would change the picture
// from frame to frame.
bool RenderSystem::Impl::CacheSignature(const Camera& _camera, const glm::mat4& _vp, const glm::vec2& _size, std::uint64_t& _sig) const {
    if (!_camera.keepsPicture()) return false;
    const unsigned mask = _camera.cullingMask();
    std::uint64_t h = 1469598103934665603ull;
    for (ParticleSystem* ps : RenderRegistry::Get().particles.items())
        if (ps->IsAlive() && (mask & (1u << (ps->entity().layer() & 31))) && ps->particleCount() > 0) return false;
    MixFloats(h, &_vp[0][0], 16);
    MixFloats(h, &_size.x, 2);
    const Color bg = _camera.backgroundColor();
    Mix(h, PackColor(bg.r, bg.g, bg.b, bg.a));
    // Makes pictures drawn before a reload of sprites or textures stop matching.
    Mix(h, SpriteLibrary::Generation() * 131u + TextureCache::Generation());
    Mix(h, mask);
    // What is drawn, not which objects draw it: a background scene loaded again for the next stage or a
    // retry shows the kept picture as long as its sprites stand where they stood.
    for (const SpriteRenderer* sr : RenderRegistry::Get().sprites.items()) {
        if (!sr->IsAlive() || !(mask & (1u << (sr->entity().layer() & 31)))) continue;
        const glm::mat4 m = sr->transform().localToWorldMatrix();
        MixFloats(h, &m[0][0], 16);
        // The address of the resolved info stands for the sprite, together with the generations
        // mixed in above.
        Mix(h, reinterpret_cast<std::uintptr_t>(&SpriteLibrary::Resolve(sr->m_Sprite)));
        Mix(h, (sr->m_FlipX ? 1u : 0u) | (sr->m_FlipY ? 2u : 0u));
        Mix(h, PackColor(sr->m_Color.r, sr->m_Color.g, sr->m_Color.b, sr->m_Color.a));
        // The layer fills the upper 32 bits and the order the lower ones. The inner cast keeps a
        // negative order from spilling its sign into the layer: layer 2 with order -1 gives
        // 0x00000002FFFFFFFF.
        Mix(h, std::uint64_t(std::uint32_t(sr->m_SortingLayer)) << 32 | std::uint32_t(sr->m_SortingOrder));
        Mix(h, sr->m_Material.ContentHash());
    }
    _sig = h;
    return true;
}

void RenderSystem::Impl::PrefetchNewTextures() {
    // A scene that has just loaded brings sprites whose images were never decoded: decode them side by side
    // now instead of one after another as the cameras meet them.
    const unsigned gen = SpriteLibrary::Generation() * 131u + TextureCache::Generation();
    // The list is a member that is emptied and refilled, so its storage can be used again in the
    // next frame.
    prefetch.clear();
    for (const SpriteRenderer* sr : RenderRegistry::Get().sprites.items()) {
        // The same staleness test as in AddSprite: a sprite it would not resolve again needs no
        // decoding here.
        if (sr->m_Sprite.empty() || (sr->m_drawnInfo && sr->m_drawnGeneration == gen && sr->m_drawnRevision == sr->m_spriteRevision)) continue;
        const SpriteInfo& info = SpriteLibrary::Resolve(sr->m_Sprite);
        if (info.texturePath.empty()) continue;
        const Texture::Filter f = info.pointFilter ? Texture::Filter::Point : Texture::Filter::Linear;
        // Path and filter are chosen as AddSprite chooses them, so its later Load asks for the
        // same entry.
        if (!TextureCache::IsCached(info.texturePath, f)) prefetch.emplace_back(info.texturePath, f);
    }
    if (!prefetch.empty()) TextureCache::Prefetch(prefetch);
}

// Draws one camera in one of two ways and returns the draw calls. A camera that keeps its picture
// has it drawn into a separate target or found there, then copied to the real target, with its
// command lists run on top. Other cameras clear and draw straight into their target. On the first
// way the copy counts as one call.
int RenderSystem::Impl::DrawCamera(Camera& _camera, RenderStats& _stats) {
    const auto& target = _camera.targetTexture();
    const unsigned fb = target ? target->framebuffer() : 0u;
    // Framebuffer 0 is the screen, so a camera whose target has no framebuffer must stop here or
    // it would draw over the screen.
    if (target && !fb) return 0;
    const glm::vec2 size = _camera.targetSize();
    const glm::vec4 pr = _camera.pixelRect();
    const glm::mat4 vp = _camera.viewProjection();
    std::uint64_t sig = 0;
    const bool reusable = CacheSignature(_camera, vp, size, sig);
    // Lists after the sprites read the picture they draw over, so such a camera keeps one even in a frame
    // whose picture cannot be reused (live particles): drawn afresh, copied, then the lists.
    if (_camera.keepsPicture() && (reusable || !_camera.commandLists().empty())) {
        // Drawn once into a target of its own, then copied while nothing it shows changes: one opaque copy
        // instead of every layer blended again.
        const int w = int(size.x), h = int(size.y);
        int calls = 0;
        KeptPicture* pic = nullptr;
        // A picture drawn while particles were live is stored with valid false, so this search
        // passes over it.
        if (reusable)
            for (KeptPicture& k : keptPictures)
                if (k.valid && k.signature == sig && k.target->width() == w && k.target->height() == h) pic = &k;
        if (!pic) {
            // Reuse a picture nobody showed this frame (the oldest first), else make one: one per cached camera.
            for (KeptPicture& k : keptPictures)
                if (k.lastUsed != frameNumber && (!pic || k.lastUsed < pic->lastUsed)) pic = &k;
            // Still null when there is no picture yet or when all of them were used this frame.
            // With pictures last used in frames 50, 47 and 49, frame 50 picks the one from 47; the
            // first belongs to a camera already drawn.
            if (!pic) {
                keptPictures.push_back({});
                pic = &keptPictures.back();
            }
            // A target of the right size is kept and drawn over; otherwise a new one replaces it.
            if (!pic->target || pic->target->width() != w || pic->target->height() != h || !pic->target->framebuffer())
                pic->target = RenderTarget::Create(w, h, Texture::Filter::Point);
            if (!pic->target->framebuffer()) return 0;
            glBindFramebuffer(GL_FRAMEBUFFER, pic->target->framebuffer());
            glViewport(0, 0, w, h);
            // The whole picture is filled with the background colour, whatever the camera's clear
            // flags are, so nothing of the previous use shows through.
            ClearViewport(Camera::ClearFlags::SolidColor, _camera.backgroundColor(), {0.f, 0.f, size.x, size.y});
            calls += DrawCameraContent(_camera, vp, size, _stats);
            pic->signature = sig;
            pic->valid = reusable;
        }
        pic->lastUsed = frameNumber;
        KeptPicture& cache = *pic;
        // Reading and drawing are bound apart for the copy. Afterwards both go back to the
        // camera's framebuffer, so the lists below draw there and not into the kept picture.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, cache.target->framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fb);
        // Both rectangles have the same size, so the pixels are copied one to one. A scissor box
        // would cut the copy too, so the test has to be off by now.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glViewport(GLint(pr.x), GLint(pr.y), GLsizei(pr.z), GLsizei(pr.w));
        ++calls;
        if (!_camera.commandLists().empty()) {
            // Set and reset in place (never erased): the map node stays, so steady frames allocate nothing.
            static const std::string kPicture = Camera::kPictureTexture;
            // The lists sample the kept picture, not the target they draw into, because reading
            // from the framebuffer being written gives undefined results in GL.
            std::shared_ptr<Texture>& slot = globals.textures[kPicture];
            slot = cache.target->texture();
            for (const auto& list : _camera.commandLists())
                if (list) calls += Execute(*list, fb, size, pr, vp);
            // Emptied after the lists, so that a later camera does not read this picture and the
            // map does not keep its texture alive.
            globals.textures[kPicture].reset();
        }
        return calls;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glViewport(GLint(pr.x), GLint(pr.y), GLsizei(pr.z), GLsizei(pr.w));
    ClearViewport(_camera.clearFlags(), _camera.backgroundColor(), pr);
    int calls = 0;
    // Passes whose results the sprites read this frame (a light map) run first.
    for (const auto& list : _camera.commandListsBeforeSprites())
        if (list) calls += Execute(*list, fb, size, pr, vp);
    // Execute leaves the camera's framebuffer and viewport bound, so the sprites can follow the
    // early lists without binding again.
    calls += DrawCameraContent(_camera, vp, size, _stats);
    for (const auto& list : _camera.commandLists())
        if (list) calls += Execute(*list, fb, size, pr, vp);
    return calls;
}

// Runs the commands in list order, with the current target's size and viewport carried from one to
// the next. It begins and ends on the framebuffer and viewport passed in, so callers can go on
// drawing. Global values set by a list are not undone at its end: later lists and cameras see them
// until they are set again.
int RenderSystem::Impl::Execute(const CommandList& _list, unsigned _fb, const glm::vec2& _size, const glm::vec4& _viewport, const glm::mat4& _viewProj) {
    int calls = 0;
    glm::vec2 size = _size;
    glm::vec4 viewport = _viewport;
    // Makes a target current and resets size and viewport to match it. A null target, or one
    // without a framebuffer, means the one Execute was called with.
    auto bind = [&](const std::shared_ptr<RenderTarget>& _t, bool _cameraViewport) {
        if (_t && _t->framebuffer()) {
            glBindFramebuffer(GL_FRAMEBUFFER, _t->framebuffer());
            size = {float(_t->width()), float(_t->height())};
            viewport = {0.f, 0.f, size.x, size.y};
            // A map at another scale of the camera's target gets the camera's viewport at that scale.
            if (_cameraViewport && _size.x > 0.f && _size.y > 0.f) {
                // With a camera target of 1920 by 1080 and a map of 960 by 540, k is 0.5. A
                // viewport of (960, 0, 960, 1080) then becomes (480, 0, 480, 540), the same right
                // half.
                const glm::vec2 k = size / _size;
                viewport = {_viewport.x * k.x, _viewport.y * k.y, _viewport.z * k.x, _viewport.w * k.y};
            }
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, _fb);
            size = _size;
            viewport = _viewport;
        }
        glViewport(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.z), GLsizei(viewport.w));
    };
    // Draws one quad over the current viewport and flushes at once, because the next command may
    // change the target or a global value that this pass reads. The corners are already in clip
    // space, hence the identity matrix.
    auto fullScreen = [&](const Material& _m, const Texture* _source) {
        // Local units: reference pixels from the centre, 1080 high, so screen sweeps read the same on any aspect.
        const float aspect = viewport.w > 0.f ? viewport.z / viewport.w : 1.f;
        // A viewport of 1920 by 1080 gives hw = 960, so local x runs from -960 to 960.
        const float hh = 540.f, hw = 540.f * aspect;
        const glm::vec3 world[4] = {{-1.f, -1.f, 0.f}, {1.f, -1.f, 0.f}, {1.f, 1.f, 0.f}, {-1.f, 1.f, 0.f}};
        const glm::vec2 uvs[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
        const glm::vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        batcher->Begin();
        // Held in a local so that the texture outlives the flush; the batcher sees just the bare
        // pointer.
        std::shared_ptr<Texture> white = TextureCache::White();
        BatchVertex* v = batcher->Add(0, 0, &_m, _source ? _source : white.get(), 1, 0);
        FillQuad(v, world, uvs, 0xffffffffu, local);
        calls += batcher->Flush(glm::mat4(1.f), size, globals);
    };
    bind(nullptr, false);
    for (const auto& cmd : _list.commands()) {
        std::visit(
            [&](const auto& _c) {
                using T = std::decay_t<decltype(_c)>;
                if constexpr (std::is_same_v<T, CommandList::SetTarget>) {
                    bind(_c.target, _c.cameraViewport);
                } else if constexpr (std::is_same_v<T, CommandList::Viewport>) {
                    // Applies until the next command that binds a target. The size handed to the
                    // shaders remains that of the whole target.
                    viewport = _c.pixels;
                    glViewport(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.z), GLsizei(viewport.w));
                } else if constexpr (std::is_same_v<T, CommandList::ClearTarget>) {
                    // The scissor box limits the clear to the current viewport, so other parts of
                    // a shared target survive. Depth is left as it is.
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.z), GLsizei(viewport.w));
                    glClearColor(_c.color.r, _c.color.g, _c.color.b, _c.color.a);
                    glClear(GL_COLOR_BUFFER_BIT);
                    glDisable(GL_SCISSOR_TEST);
                } else if constexpr (std::is_same_v<T, CommandList::FullScreen>) {
                    // hasDest tells a pass without a destination, which stays on the current
                    // target, from one with a null destination, which goes back to the camera's.
                    // The binding stays in force for the commands that follow.
                    if (_c.hasDest) bind(_c.dest, false);
                    if (_c.material) fullScreen(*_c.material, _c.source.get());
                } else if constexpr (std::is_same_v<T, CommandList::Quad>) {
                    // This leaves the visitor and not Execute, so the remaining commands still
                    // run.
                    if (!_c.material) return;
                    // A unit square around the origin: the command's matrix gives it size and
                    // place in the world, and _viewProj takes it to the screen.
                    const glm::vec2 local[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
                    glm::vec3 world[4];
                    for (int i = 0; i < 4; ++i) world[i] = glm::vec3(_c.matrix * glm::vec4(local[i], 0.f, 1.f));
                    const glm::vec2 uvs[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
                    batcher->Begin();
                    std::shared_ptr<Texture> white = TextureCache::White();
                    FillQuad(batcher->Add(0, 0, _c.material.get(), white.get(), 1, 0), world, uvs, 0xffffffffu, local);
                    calls += batcher->Flush(_viewProj, size, globals);
                } else if constexpr (std::is_same_v<T, CommandList::Renderers>) {
                    // One batch for the lot: sorted by texture only, so casters sharing an atlas are one draw.
                    if (!_c.material) return;
                    batcher->Begin();
                    bool any = false;
                    const auto& refs = _list.renderers();
                    // The range is cut off at the end of the list, and references that yield null
                    // are skipped. AddSprite stands left of the || so that it still runs once any
                    // is true; the other way round, just the first sprite would be added.
                    for (std::size_t i = _c.first; i < _c.first + _c.count && i < refs.size(); ++i)
                        if (const SpriteRenderer* sr = refs[i].get()) any = AddSprite(*sr, _c.material.get(), {}, {}, false, true) || any;
                    if (any) calls += batcher->Flush(_viewProj, size, globals);
                } else if constexpr (std::is_same_v<T, CommandList::GlobalFloat>) {
                    globals.floats[_c.name] = _c.value;
                } else if constexpr (std::is_same_v<T, CommandList::GlobalVector>) {
                    globals.vectors[_c.name] = _c.value;
                } else if constexpr (std::is_same_v<T, CommandList::GlobalMatrix>) {
                    globals.matrices[_c.name] = _c.value;
                } else if constexpr (std::is_same_v<T, CommandList::GlobalTexture>) {
                    globals.textures[_c.name] = _c.texture;
                }
            },
            cmd);
    }
    // The last command may have left another target bound, and callers rely on finding their own.
    glBindFramebuffer(GL_FRAMEBUFFER, _fb);
    glViewport(GLint(_viewport.x), GLint(_viewport.y), GLsizei(_viewport.z), GLsizei(_viewport.w));
    return calls;
}

// Draws the queued quads over the finished cameras in one batch, then empties the queue, so
// whoever wants a quad on screen must queue it again for the next frame.
int RenderSystem::Impl::DrawScreenQuads(int _width, int _height) {
    if (screenQuads.empty()) return 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    batcher->Begin();
    std::shared_ptr<Texture> white = TextureCache::White();
    // Numbers the drawn quads in queue order, where sprites pass their InstanceId.
    std::uint64_t seq = 0;
    for (const ScreenQuad& q : screenQuads) {
        // The plain shader at zero alpha leaves every pixel as it was (an invisible full-screen catcher).
        if (q.color.a <= 0.f && q.material.shader() == Material::kDefaultShader) continue;
        const glm::vec3 world[4] = {{q.corners[0], 0.f}, {q.corners[1], 0.f}, {q.corners[2], 0.f}, {q.corners[3], 0.f}};
        const glm::vec2 uvs[4] = {{q.uv.x, q.uv.w}, {q.uv.z, q.uv.w}, {q.uv.z, q.uv.y}, {q.uv.x, q.uv.y}};
        const glm::vec4 lr = q.local;
        // Holds two opposite corners, (x, y) and (z, w), which are spread over the four vertices.
        const glm::vec2 local[4] = {{lr.x, lr.y}, {lr.z, lr.y}, {lr.z, lr.w}, {lr.x, lr.w}};
        BatchVertex* v = batcher->Add(0, q.order, &q.material, q.texture ? q.texture.get() : white.get(), 1, seq++);
        FillQuad(v, world, uvs, PackColor(q.color.r, q.color.g, q.color.b, q.color.a), local);
    }
    // Maps window pixels to the screen with the origin at the lower left: on a 1280 by 720 window,
    // (640, 360) is the centre.
    const int calls = batcher->Flush(glm::ortho(0.f, float(_width), 0.f, float(_height), -1.f, 1.f), {float(_width), float(_height)}, globals);
    // The batch points at materials and textures inside these quads, so they may go only after the
    // flush.
    screenQuads.clear();
    return calls;
}

// Draws one frame from back to front: cameras by depth, the lists that belong to no camera, screen
// quads, then the overlay. Screenshots are read after all of these and before the buffers are
// swapped. Textures are brought up to date first, so that the cameras find them ready.
void RenderSystem::OnRender() {
    m_stats = {};
    Impl& im = *m_impl;
    TextureCache::NextFrame();
    TextureCache::AdoptDecodes();
    // Without GL the queued quads are dropped, or they would pile up from frame to frame.
    if (!hasGL()) {
        im.screenQuads.clear();
        return;
    }
    im.globals.time = static_cast<float>(Time::time());
    im.PrefetchNewTextures();
    glDisable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<Camera*>& cameras = im.cameraOrder;  // kept: a fresh vector would allocate every frame
    cameras.clear();
    for (Camera* c : RenderRegistry::Get().cameras.items())
        if (c->IsAlive()) cameras.push_back(c);
    // A camera of higher depth is drawn later and so lands on top. Equal depths fall back to the
    // InstanceId, because std::sort promises no order for equal elements and the cameras could
    // otherwise swap places.
    std::sort(cameras.begin(), cameras.end(), [](const Camera* _a, const Camera* _b) {
        if (_a->depth() != _b->depth()) return _a->depth() < _b->depth();
        return _a->InstanceId() < _b->InstanceId();
    });
    // Uncovered screen shows black rather than last frame's leftovers; skipped when a camera clears it all
    // anyway (a full-screen clear is a real cost on software GL).
    const bool covered = std::any_of(cameras.begin(), cameras.end(), [](const Camera* _c) {
        return !_c->targetTexture() && _c->clearFlags() == Camera::ClearFlags::SolidColor && _c->rect() == glm::vec4(0.f, 0.f, 1.f, 1.f);
    });
    // One camera has to cover the screen by itself: two that clear a half each still get the black
    // clear.
    if (!covered) {
        glViewport(0, 0, m_width, m_height);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    int calls = 0;
    // Must rise before the cameras draw, as DrawCamera takes a picture stamped with this number to
    // be in use. The clean-up after them counts in the same frames: a picture last shown in frame
    // 100 is dropped in frame 401.
    ++im.frameNumber;
    for (Camera* c : cameras) calls += im.DrawCamera(*c, m_stats);
    // Pictures no camera has shown for a while (the menus) give their memory back.
    std::erase_if(im.keptPictures, [&](const Impl::KeptPicture& _k) { return _k.lastUsed + 300 < im.frameNumber; });
    m_stats.cameras = static_cast<int>(cameras.size());
    // These lists have no camera, so they get the whole window and an identity matrix; the matrix
    // of a Quad command then has to lead straight to clip space.
    const glm::vec4 full(0.f, 0.f, float(m_width), float(m_height));
    for (const auto& list : im.lists)
        if (list) calls += im.Execute(*list, 0, {float(m_width), float(m_height)}, full, glm::mat4(1.f));
    calls += im.DrawScreenQuads(m_width, m_height);
    m_stats.drawCalls = calls;
    im.passTextures.clear();
    // DrawScreenQuads returns before binding anything when its queue is empty, so the screen is
    // bound here. What the overlay draws is not part of drawCalls, which was stored above.
    if (im.overlay) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, m_width, m_height);
        im.overlay();
    }

    // The back buffer is undefined after a swap, so it is read here. One read serves all requested
    // paths.
    if (!im.screenshots.empty()) {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ReadFrame(rgba, w, h);
        for (const auto& path : im.screenshots) {
            std::string reason;
            if (PngWriter::Write(path, w, h, rgba.data(), &reason)) {
                Log::Info("screenshot written: " + path);
            } else {
                const std::string why = "screenshot " + path + ": cannot write the PNG (" + reason + ")";
                Log::Error(why);
                Application::ReportFailure(why);
            }
        }
        // A failed file does not stop the others, and it is not tried again in the next frame.
        im.screenshots.clear();
    }
    if (m_mode == RenderSettings::Window && im.window) SDL_GL_SwapWindow(im.window);
    // Nothing presents an offscreen frame, so the driver would queue frame after frame (memory grows, and
    // timings measure the queue); finishing keeps one frame in flight. Windows finish only when asked.
    if (m_mode == RenderSettings::Offscreen || im.finishFrames) glFinish();
}

}  // namespace engine
