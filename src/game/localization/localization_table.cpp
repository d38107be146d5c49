/*
 * Turns JSON text into a language table, looks entries up in it and writes it back as JSON. Groups
 * and items are addressed by position, so the parser fills the place of a malformed entry with an
 * empty one and notes a warning instead of dropping it. Faults in the outer structure fail the
 * whole parse. The result is built aside and moved to the caller as the last step.
 */
#include "game/localization/localization_table.hpp"

#include <nlohmann/json.hpp>

namespace ozla {

using nlohmann::json;

const LocalizationDataItem* LocalizationData::ItemAt(int _item) const {
    // The sign is tested before the cast, which would turn -1 into the largest size_t.
    if (_item < 0 || static_cast<std::size_t>(_item) >= items.size()) return nullptr;
    return &items[static_cast<std::size_t>(_item)];
}

const LocalizationDataItem* LocalizationData::FindKey(const std::string& _key) const {
    // Scans in file order, so the first of two equal keys wins. Placeholder entries have an empty
    // key and would match an empty `_key`.
    for (const LocalizationDataItem& item : items)
        if (item.key == _key) return &item;
    return nullptr;
}

const LocalizationData* Localization::GroupAt(int _group) const {
    if (_group < 0 || static_cast<std::size_t>(_group) >= data.size()) return nullptr;
    return &data[static_cast<std::size_t>(_group)];
}

void Localization::Clear() {
    for (LocalizationData& group : data) group.items.clear();
    data.clear();
}

namespace {

// A string member, or empty (with a warning) when it is there with another type.
std::string StringMember(const json& _object, const char* _name, const std::string& _where, std::vector<std::string>* _warnings) {
    auto it = _object.find(_name);
    if (it == _object.end()) {
        if (_warnings) _warnings->push_back(_where + ": no \"" + _name + "\"");
        return {};
    }
    if (!it->is_string()) {
        if (_warnings) _warnings->push_back(_where + ": \"" + _name + "\" is not a string");
        return {};
    }
    return it->get<std::string>();
}

}  // namespace

bool ParseLocalization(const std::string& _text, Localization& _out, std::string* _why, std::vector<std::string>* _warnings) {
    auto fail = [&](const std::string& _reason) {
        if (_why) *_why = _reason;
        return false;
    };
    json doc;
    try {
        // parse throws on bad input; the exception stops here and its message becomes part of the
        // reason.
        doc = json::parse(_text);
    } catch (const std::exception& _e) {
        return fail(std::string("not valid JSON: ") + _e.what());
    }
    // A bare number, string or array is valid JSON too, so the shape needs its own check.
    if (!doc.is_object()) return fail("the top level is not an object");
    auto data = doc.find("data");
    if (data == doc.end()) return fail("no \"data\" member");
    if (!data->is_array()) return fail("\"data\" is not an array");

    Localization table;
    table.data.reserve(data->size());
    for (std::size_t g = 0; g < data->size(); ++g) {
        const json& group = (*data)[g];
        const std::string where = "group " + std::to_string(g);
        LocalizationData out;
        if (!group.is_object()) {
            if (_warnings) _warnings->push_back(where + ": not an object");
            // Holds the slot: if a broken group 1 were left out, group 2 would answer as group 1
            // and its texts would show in the wrong places.
            table.data.push_back(std::move(out));
            continue;
        }
        // Passes null for the warnings because lookups do not use the name, so a missing one goes
        // unreported.
        out.name = StringMember(group, "name", where, nullptr);
        auto items = group.find("items");
        if (items == group.end() || !items->is_array()) {
            if (_warnings) _warnings->push_back(where + ": \"items\" is missing or not an array");
            table.data.push_back(std::move(out));
            continue;
        }
        out.items.reserve(items->size());
        for (std::size_t i = 0; i < items->size(); ++i) {
            const json& item = (*items)[i];
            const std::string itemWhere = where + " item " + std::to_string(i);
            if (!item.is_object()) {
                if (_warnings) _warnings->push_back(itemWhere + ": not an object");
                // Same rule as for groups: when item 1 of three is a number, the last one must
                // still be found as item 2.
                out.items.emplace_back();
                continue;
            }
            // Key and value are judged separately. {"key": "jump", "value": 5} keeps its key, gets
            // an empty text and adds one warning.
            std::string key = StringMember(item, "key", itemWhere, _warnings);
            std::string value = StringMember(item, "value", itemWhere, _warnings);
            out.items.emplace_back(std::move(key), std::move(value));
        }
        table.data.push_back(std::move(out));
    }
    _out = std::move(table);
    return true;
}

std::string WriteLocalization(const Localization& _table) {
    json groups = json::array();
    for (const LocalizationData& group : _table.data) {
        // Made an array explicitly, since a default json value is null and a group without items
        // would then be written in a form the parser warns about.
        json items = json::array();
        // A placeholder is written as an ordinary item with empty strings, so positions survive a
        // round trip but its warning does not come back.
        for (const LocalizationDataItem& item : group.items) items.push_back({{"key", item.key}, {"value", item.value}});
        groups.push_back({{"name", group.name}, {"items", std::move(items)}});
    }
    // Replace, not throw, should a value ever hold broken UTF-8.
    return json{{"data", std::move(groups)}}.dump(2, ' ', false, json::error_handler_t::replace);
}

}  // namespace ozla
