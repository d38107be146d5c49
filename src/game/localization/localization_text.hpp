#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/shared/observer.hpp"

namespace ozla {

/// Binds the UI text label on its entity to a table entry (group, item and key). Fills the label before its first
/// frame (by position) and refills it by key whenever a new table is loaded or the key changes.
class LocalizationText : public Observer {
public:
    /// Editing aid: an enumeration named "Enum" whose members are names valued by their positions.
    struct EditorEnum {
        std::string name = "Enum";
        std::vector<std::pair<std::string, int>> members;
    };

    bool m_LocalizeOnStart = true;
    std::string m_Key;
    int m_group = 0;
    int m_item = 0;
    // Editing aids only; the running game never reads them.
    int groupEnum = 0;
    int itemEnum = 0;

    const std::string& Key() const { return m_Key; }
    void SetKey(std::string _key) { m_Key = std::move(_key); }
    int Group() const { return m_group; }
    void SetGroup(int _group) { m_group = _group; }
    int Item() const { return m_item; }
    void SetItem(int _item) { m_item = _item; }
    bool LocalizeOnStart() const { return m_LocalizeOnStart; }
    void SetLocalizeOnStart(bool _value) { m_LocalizeOnStart = _value; }

    /// Fills the label now, by key when `_byKey`, else by group and item. Does nothing while no table is ready.
    void LocalizeText(bool _byKey);
    /// Takes a new key and refills the label by it.
    void SetNewKey(const std::string& _key);
    /// A new table is in: refill by key.
    void OnNotify() override;

    /// Builds the group enumeration from the group names; answers the name of member 0 (empty without names).
    std::string CreateEnumGroup(const std::vector<std::string>& _list);
    static EditorEnum CreateEnumFromArrays(const std::vector<std::string>& _list);
    /// The member of `_enum` valued `_i`, or empty.
    static std::string GetEnumValue(int _i, const EditorEnum& _enum);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    EditorEnum m_groupNames;
    bool m_warnedNoLabel = false;
};

}  // namespace ozla
