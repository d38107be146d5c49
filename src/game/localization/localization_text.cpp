/*
 * Fills the text label on its own entity from the shared manager's table. The fill in Start goes
 * by group and item number, while a changed key or a notification of a new table goes by key. The
 * component is registered as an observer from Start until OnDestroy, and a fill does nothing while
 * no table is ready.
 */
#include "game/localization/localization_text.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/localized_label.hpp"

namespace ozla {

void LocalizationText::Start() {
    LocalizationManager* manager = LocalizationManager::sharedInstance;
    if (!manager) return;  // no manager: the label keeps the text it was made with
    // Registers even when no table is ready or m_LocalizeOnStart is off, so the next table loaded
    // still fills the label.
    manager->AddObserver(this);
    if (m_LocalizeOnStart) LocalizeText(false);
}

void LocalizationText::OnDestroy() {
    // The manager clears the shared pointer when it is destroyed, so it may be gone before this
    // label.
    if (LocalizationManager* manager = LocalizationManager::sharedInstance) manager->RemoveObserver(this);
}

void LocalizationText::LocalizeText(bool _byKey) {
    const LocalizationManager* manager = LocalizationManager::sharedInstance;
    if (!manager || !manager->m_IsReady) return;
    // A text found by key is set straight from the table: changing sentences in play copies nothing extra.
    const std::string* found = _byKey ? manager->FindLocalizedValueByKey(m_group, m_Key) : nullptr;
    // Built only when no table text was found by key: it then holds the marker, "$$3__jump$$" for
    // a missing "jump" in group 3, or the result of a lookup by position.
    const std::string text = found ? std::string() : _byKey ? manager->GetLocalizedValueByKey(m_group, m_Key) : manager->GetLocalizedValue(m_group, m_item, m_Key);
    if (!SetLabelText(entity(), found ? *found : text) && !m_warnedNoLabel) {
        // Warns once per component, since the fill repeats with each new table and key.
        m_warnedNoLabel = true;
        engine::Log::Warning("LocalizationText on '" + entity().name() + "' has no text label to fill");
    }
}

void LocalizationText::SetNewKey(const std::string& _key) {
    m_Key = _key;
    LocalizeText(true);
}

void LocalizationText::OnNotify() { LocalizeText(true); }

std::string LocalizationText::CreateEnumGroup(const std::vector<std::string>& _list) {
    m_groupNames = CreateEnumFromArrays(_list);
    return m_groupNames.members.empty() ? std::string() : m_groupNames.members.front().first;
}

LocalizationText::EditorEnum LocalizationText::CreateEnumFromArrays(const std::vector<std::string>& _list) {
    EditorEnum e;
    // Each value is the name's index: {"Menu", "Map"} gives Menu 0 and Map 1.
    for (std::size_t i = 0; i < _list.size(); ++i) e.members.emplace_back(_list[i], static_cast<int>(i));
    return e;
}

std::string LocalizationText::GetEnumValue(int _i, const EditorEnum& _enum) {
    for (const auto& [name, value] : _enum.members)
        if (value == _i) return name;
    return {};
}

}  // namespace ozla
