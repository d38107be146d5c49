#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// Global shader keywords: a shader that lists a keyword on a `#pragma keywords A B …` line is built once per
/// set of its listed keywords that is enabled, with `#define A 1` for each, and the variants are cached.
class ShaderKeywords {
public:
    /// At most this many distinct keywords exist in a run.
    static constexpr int kMaxKeywords = 64;

    static void Enable(const std::string& _keyword);
    static void Disable(const std::string& _keyword);
    static bool IsEnabled(const std::string& _keyword);
    /// Bit i set when keyword number i is enabled.
    static std::uint64_t EnabledMask();
    /// The keyword's bit (0 when the table is full).
    static std::uint64_t Bit(const std::string& _keyword);
    /// The keyword of a bit index; empty when unknown.
    static const std::string& Name(int _index);
    /// Disables every keyword (the table of names stays).
    static void DisableAll();
};

}  // namespace engine
