// Feeds arbitrary bytes to the localization table parser. Whatever parses must write and parse back to the same
// table, and lookups at any position or key must answer without touching memory outside the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.hpp"
#include "game/localization/localization_table.hpp"

namespace {

bool Same(const ozla::Localization& _a, const ozla::Localization& _b) {
    if (_a.data.size() != _b.data.size()) return false;
    for (std::size_t g = 0; g < _a.data.size(); ++g) {
        const auto& x = _a.data[g];
        const auto& y = _b.data[g];
        if (x.name != y.name || x.items.size() != y.items.size()) return false;
        for (std::size_t i = 0; i < x.items.size(); ++i)
            if (x.items[i].key != y.items[i].key || x.items[i].value != y.items[i].value) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    ozla::Localization table;
    std::string why;
    std::vector<std::string> warnings;
    if (!ozla::ParseLocalization(text, table, &why, &warnings)) {
        if (why.empty() || !table.data.empty()) std::abort();  // a refusal must say why and leave the output alone
        return 0;
    }
    // Probe lookups around and past every edge.
    const int groups = static_cast<int>(table.data.size());
    for (int g = -1; g <= groups; ++g) {
        const ozla::LocalizationData* group = table.GroupAt(g);
        if ((group != nullptr) != (g >= 0 && g < groups)) std::abort();
        if (!group) continue;
        const int items = static_cast<int>(group->items.size());
        for (int i : {-1, 0, items - 1, items})
            if ((group->ItemAt(i) != nullptr) != (i >= 0 && i < items)) std::abort();
        for (const auto& item : group->items) {
            const ozla::LocalizationDataItem* found = group->FindKey(item.key);
            if (!found || found->key != item.key || found > &item) std::abort();  // the first occurrence wins
        }
    }
    ozla::Localization back;
    if (!ozla::ParseLocalization(ozla::WriteLocalization(table), back) || !Same(table, back)) std::abort();
    return 0;
}
