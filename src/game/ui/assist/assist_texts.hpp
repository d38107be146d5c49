#pragma once
#include <string>

namespace ozla {

/// Texts of the assist and remapping pages from the language table, found by key in their groups.
class AssistTexts {
public:
    /// The text of `_key` in the current language; the key itself when there is no table or no such key.
    static std::string Get(const std::string& _key);
};

}  // namespace ozla
