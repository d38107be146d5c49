#pragma once
#include <cstdint>

namespace ozla {

/// Language of the text tables; stored in the save file as "language".
enum class Language : std::int32_t { ca = 0, en = 1, es = 2, fr = 3, ge = 4, it = 5 };

/// Number of languages; valid values are 0 to kLanguageCount - 1.
inline constexpr int kLanguageCount = 6;

}  // namespace ozla
