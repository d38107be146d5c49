#include "engine/ui/ui_behaviour.hpp"

#include "engine/core/entity.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const { return RectTransform::Of(entity()); }

Canvas* UIBehaviour::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

void UIBehaviour::Awake() {
    // UI elements need a rectangle; scene data may leave it out when the defaults do.
    if (!RectTransform::Of(entity())) entity().AddComponent<RectTransform>();
    UiSystem::MarkStructureDirty();
}

void UIBehaviour::OnEnable() { UiSystem::MarkLayoutDirty(); }
void UIBehaviour::OnDisable() { UiSystem::MarkLayoutDirty(); }
void UIBehaviour::OnDestroy() { UiSystem::MarkStructureDirty(); }
void UIBehaviour::SetLayoutDirty() { UiSystem::MarkLayoutDirty(); }

}  // namespace engine
