/*
 * Records drawing work as variant values in call order; nothing is drawn here. Materials passed by
 * reference are copied into shared ownership, while the shared forms store the caller's pointer.
 * Sprite renderers go into a second vector, and each batch command refers to a range of it, so the
 * two vectors are only valid together.
 */
#include "engine/render/command_list.hpp"

#include "engine/render/sprite_renderer.hpp"

namespace engine {

namespace {
// The copy frees the command from the lifetime of the caller's material.
std::shared_ptr<const Material> Share(const Material& _m) { return std::make_shared<const Material>(_m); }
}  // namespace

void CommandList::Clear() {
    // Both vectors must be emptied together, because batch commands hold indices into m_renderers.
    m_commands.clear();
    m_renderers.clear();
}

void CommandList::SetRenderTarget(std::shared_ptr<RenderTarget> _target, bool _cameraViewport) {
    m_commands.emplace_back(SetTarget{std::move(_target), _cameraViewport});
}
void CommandList::SetViewport(const glm::vec4& _pixels) { m_commands.emplace_back(Viewport{_pixels}); }
void CommandList::ClearRenderTarget(const Color& _color) { m_commands.emplace_back(ClearTarget{_color}); }
// No source and hasDest false mark a draw into whatever target is current at replay.
void CommandList::DrawFullScreen(const Material& _material) { m_commands.emplace_back(FullScreen{Share(_material), nullptr, false, nullptr}); }
void CommandList::Blit(std::shared_ptr<Texture> _source, std::shared_ptr<RenderTarget> _dest, const Material& _material) {
    Blit(std::move(_source), std::move(_dest), Share(_material));
}
void CommandList::Blit(std::shared_ptr<Texture> _source, std::shared_ptr<RenderTarget> _dest, std::shared_ptr<const Material> _material) {
    // Read before _dest is moved from, since a moved-from shared_ptr is null.
    const bool hasDest = _dest != nullptr;
    m_commands.emplace_back(FullScreen{std::move(_material), std::move(_source), hasDest, std::move(_dest)});
}
void CommandList::DrawQuad(const glm::mat4& _matrix, const Material& _material) { DrawQuad(_matrix, Share(_material)); }
void CommandList::DrawQuad(const glm::mat4& _matrix, std::shared_ptr<const Material> _material) {
    m_commands.emplace_back(Quad{_matrix, std::move(_material)});
}
void CommandList::DrawRenderer(const SpriteRenderer* _renderer, const Material& _material) {
    // The address of the single pointer serves as an array of one.
    DrawRenderers(&_renderer, 1, Share(_material));
}
void CommandList::DrawRenderers(const SpriteRenderer* const* _renderers, std::size_t _count, std::shared_ptr<const Material> _material) {
    // The batch starts where earlier ones ended. With 3 renderers stored and 4 passed, one of them
    // null, it records first 3 and count 3.
    const std::size_t first = m_renderers.size();
    for (std::size_t i = 0; i < _count; ++i)
        if (_renderers[i]) m_renderers.emplace_back(const_cast<SpriteRenderer*>(_renderers[i]));
    // The count comes from the vector's growth, not from _count, because null entries were
    // skipped. If all were null, an empty batch is still recorded.
    m_commands.emplace_back(Renderers{first, m_renderers.size() - first, std::move(_material)});
}
void CommandList::SetGlobalFloat(const std::string& _name, float _value) { m_commands.emplace_back(GlobalFloat{_name, _value}); }
void CommandList::SetGlobalVector(const std::string& _name, const glm::vec4& _value) { m_commands.emplace_back(GlobalVector{_name, _value}); }
void CommandList::SetGlobalMatrix(const std::string& _name, const glm::mat4& _value) { m_commands.emplace_back(GlobalMatrix{_name, _value}); }
void CommandList::SetGlobalTexture(const std::string& _name, std::shared_ptr<Texture> _texture) {
    m_commands.emplace_back(GlobalTexture{_name, std::move(_texture)});
}

// Counts full-screen draws, quads and batches that hold at least one renderer; target, viewport,
// clear and global commands are left out. A batch of 50 renderers adds 1, an empty one 0.
int CommandList::drawCount() const {
    int n = 0;
    for (const Command& c : m_commands)
        if (std::holds_alternative<FullScreen>(c) || std::holds_alternative<Quad>(c) ||
            (std::holds_alternative<Renderers>(c) && std::get<Renderers>(c).count > 0))
            ++n;
    return n;
}

}  // namespace engine
