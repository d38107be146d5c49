#include "engine/render/command_list.hpp"

#include "engine/render/sprite_renderer.hpp"

namespace engine {

void CommandList::SetRenderTarget(std::shared_ptr<RenderTarget> _target) { m_commands.emplace_back(SetTarget{std::move(_target)}); }
void CommandList::ClearRenderTarget(const Color& _color) { m_commands.emplace_back(ClearTarget{_color}); }
void CommandList::DrawFullScreen(const Material& _material) { m_commands.emplace_back(FullScreen{_material, nullptr, false, nullptr}); }
void CommandList::Blit(std::shared_ptr<Texture> _source, std::shared_ptr<RenderTarget> _dest, const Material& _material) {
    m_commands.emplace_back(FullScreen{_material, std::move(_source), _dest != nullptr, std::move(_dest)});
}
void CommandList::DrawQuad(const glm::mat4& _matrix, const Material& _material) { m_commands.emplace_back(Quad{_matrix, _material}); }
void CommandList::DrawRenderer(const SpriteRenderer* _renderer, const Material& _material) {
    m_commands.emplace_back(Renderer{Ref<SpriteRenderer>(const_cast<SpriteRenderer*>(_renderer)), _material});
}
void CommandList::SetGlobalFloat(const std::string& _name, float _value) { m_commands.emplace_back(GlobalFloat{_name, _value}); }
void CommandList::SetGlobalVector(const std::string& _name, const glm::vec4& _value) { m_commands.emplace_back(GlobalVector{_name, _value}); }
void CommandList::SetGlobalMatrix(const std::string& _name, const glm::mat4& _value) { m_commands.emplace_back(GlobalMatrix{_name, _value}); }
void CommandList::SetGlobalTexture(const std::string& _name, std::shared_ptr<Texture> _texture) {
    m_commands.emplace_back(GlobalTexture{_name, std::move(_texture)});
}

}  // namespace engine
