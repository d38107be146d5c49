#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace engine {

/// Which pairs of the 32 entity layers meet in physics; symmetric. Every pair meets by default.
class CollisionMatrix {
public:
    /// Entity layers 0..31.
    static constexpr int kLayerCount = 32;

    /// Every pair meets.
    CollisionMatrix();

    /// True when colliders on layers `_a` and `_b` may touch; layers outside 0..31 never meet.
    bool Meets(int _a, int _b) const {
        if (_a < 0 || _a >= kLayerCount || _b < 0 || _b >= kLayerCount) return false;
        return (m_rows[static_cast<std::size_t>(_a)] >> _b) & 1u;
    }
    /// Sets one pair (both directions). Out-of-range layers are ignored.
    void SetMeets(int _a, int _b, bool _meet);
    /// Bit mask of the layers meeting `_layer` (bit n = layer n); 0 for an out-of-range layer.
    std::uint32_t Row(int _layer) const;
    /// Every pair meets again.
    void Reset();

    /// Reads {"layers": [names by index], "ignore": [[a, b], ...]} (names or indices) over the current state.
    /// Bad entries are logged naming `_fileForErrors` and skipped; answers false when the text is not usable at all.
    /// Layer names read are kept in `names` (and given to engine::Layers by the physics system).
    bool LoadJson(const std::string& _text, const std::string& _fileForErrors);

    /// Names read by LoadJson; empty for an unnamed layer.
    std::array<std::string, kLayerCount> names;

private:
    std::array<std::uint32_t, kLayerCount> m_rows;
};

}  // namespace engine
