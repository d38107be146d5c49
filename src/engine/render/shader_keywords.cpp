/*
 * Gives each keyword a bit number in the order it is first seen and keeps one global mask of the
 * enabled ones. Names are only appended, so a bit keeps its meaning in masks that the shader cache
 * has stored.
 */
#include "engine/render/shader_keywords.hpp"

#include <vector>

#include "engine/core/log.hpp"

namespace engine {

namespace {

struct Table {
    std::vector<std::string> names;
    std::uint64_t enabled = 0;
};

Table& T() {
    static Table t;
    return t;
}

int IndexOf(const std::string& _keyword, bool _add) {
    Table& t = T();
    for (std::size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == _keyword) return static_cast<int>(i);
    // Lookups that do not add, such as IsEnabled, leave the table untouched. An empty keyword gets
    // no number.
    if (!_add || _keyword.empty()) return -1;
    if (static_cast<int>(t.names.size()) >= ShaderKeywords::kMaxKeywords) {
        Log::Error("shader keywords: more than 64 keywords; '" + _keyword + "' is ignored");
        return -1;
    }
    t.names.push_back(_keyword);
    return static_cast<int>(t.names.size()) - 1;
}

}  // namespace

std::uint64_t ShaderKeywords::Bit(const std::string& _keyword) {
    const int i = IndexOf(_keyword, true);
    // The third keyword has index 2 and bit 4. An index of -1 gives 0, which changes nothing in
    // Enable or Disable.
    return i < 0 ? 0u : (std::uint64_t(1) << i);
}

void ShaderKeywords::Enable(const std::string& _keyword) { T().enabled |= Bit(_keyword); }
// Goes through Bit, so disabling an unknown keyword also takes a place in the table.
void ShaderKeywords::Disable(const std::string& _keyword) { T().enabled &= ~Bit(_keyword); }
bool ShaderKeywords::IsEnabled(const std::string& _keyword) {
    const int i = IndexOf(_keyword, false);
    return i >= 0 && (T().enabled >> i) & 1u;
}
std::uint64_t ShaderKeywords::EnabledMask() { return T().enabled; }
void ShaderKeywords::DisableAll() { T().enabled = 0; }

const std::string& ShaderKeywords::Name(int _index) {
    static const std::string none;
    const Table& t = T();
    return _index >= 0 && _index < static_cast<int>(t.names.size()) ? t.names[std::size_t(_index)] : none;
}

}  // namespace engine
