#pragma once
#include <string>
#include <vector>

namespace ozla {

/// One text of a table: the key screens ask for and the text shown.
struct LocalizationDataItem {
    std::string key;
    std::string value;

    LocalizationDataItem() = default;
    LocalizationDataItem(std::string _key, std::string _value) : key(std::move(_key)), value(std::move(_value)) {}
};

/// A group of texts; `name` only helps people editing the file.
struct LocalizationData {
    std::string name;
    std::vector<LocalizationDataItem> items;

    LocalizationData() = default;
    explicit LocalizationData(std::string _name) : name(std::move(_name)) {}

    /// The item at `_item`, or null past the end.
    const LocalizationDataItem* ItemAt(int _item) const;
    /// The first item whose key equals `_key` exactly, or null.
    const LocalizationDataItem* FindKey(const std::string& _key) const;
};

/// A whole language table: groups addressed by position.
struct Localization {
    std::vector<LocalizationData> data;

    /// The group at `_group`, or null outside the list.
    const LocalizationData* GroupAt(int _group) const;
    /// Empties every group, then the group list.
    void Clear();
};

/// Parses a table file (UTF-8 JSON: {"data": [{"name": …, "items": [{"key": …, "value": …}]}]}).
/// Answers false, leaving `_out` untouched and the reason in `_why`, when the text is not JSON or has no "data" array.
/// Entries of the wrong shape keep their position (so later group and item numbers stay right) as empty entries,
/// and each one is described in `_warnings`. Never throws.
bool ParseLocalization(const std::string& _text, Localization& _out, std::string* _why = nullptr,
                       std::vector<std::string>* _warnings = nullptr);

/// The table as a file text, in the same format.
std::string WriteLocalization(const Localization& _table);

}  // namespace ozla
