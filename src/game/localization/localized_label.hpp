#pragma once
#include <string>

namespace engine {
class Entity;
}

namespace ozla {

// The one place where localized texts meet the UI toolkit's text component, so a change of label type stays here.

/// Puts `_text` into the entity's UI text label; false when the entity carries no label.
bool SetLabelText(engine::Entity& _entity, const std::string& _text);

/// The text the entity's label shows, or empty when it carries none.
std::string GetLabelText(const engine::Entity& _entity);

/// True when the entity carries a label.
bool HasLabel(const engine::Entity& _entity);

}  // namespace ozla
