#include "game/localization/localized_label.hpp"

#include "engine/core/entity.hpp"
#include "engine/ui/text.hpp"

namespace ozla {

// The toolkit has one text component; it draws plain and rich text alike, so it serves both kinds of label.

bool SetLabelText(engine::Entity& _entity, const std::string& _text) {
    engine::Text* label = _entity.GetComponent<engine::Text>();
    if (!label) return false;
    if (label->text() != _text) label->SetText(_text);
    return true;
}

std::string GetLabelText(const engine::Entity& _entity) {
    const engine::Text* label = _entity.GetComponent<engine::Text>();
    return label ? label->text() : std::string();
}

bool HasLabel(const engine::Entity& _entity) { return _entity.GetComponent<engine::Text>() != nullptr; }

}  // namespace ozla
