/*
 * Stores one 32-bit mask per layer, where bit n of a row says whether that layer meets layer n.
 * Edits write both rows of a pair, which keeps the table symmetric, and settings text is applied
 * on top of whatever the table already holds. Layer names are read before the ignored pairs, since
 * those pairs may refer to them.
 */
#include "engine/physics/collision_matrix.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine {

CollisionMatrix::CollisionMatrix() { Reset(); }

void CollisionMatrix::Reset() { m_rows.fill(0xFFFFFFFFu); }

// SetMeets(3, 5, false) clears bit 5 of row 3 and bit 3 of row 5, so either argument order gives
// the same answer.
void CollisionMatrix::SetMeets(int _a, int _b, bool _meet) {
    if (_a < 0 || _a >= kLayerCount || _b < 0 || _b >= kLayerCount) return;
    auto& ra = m_rows[static_cast<std::size_t>(_a)];
    auto& rb = m_rows[static_cast<std::size_t>(_b)];
    if (_meet) {
        ra |= 1u << _b;
        rb |= 1u << _a;
    } else {
        ra &= ~(1u << _b);
        rb &= ~(1u << _a);
    }
}

std::uint32_t CollisionMatrix::Row(int _layer) const {
    if (_layer < 0 || _layer >= kLayerCount) return 0;
    return m_rows[static_cast<std::size_t>(_layer)];
}

bool CollisionMatrix::LoadJson(const std::string& _text, const std::string& _file) {
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(_text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(_file + ": physics settings are not a JSON object; keeping the current collision matrix");
        return false;
    }
    if (auto it = doc.find("layers"); it != doc.end()) {
        if (!it->is_array() || it->size() > kLayerCount) {
            Log::Error(_file + ": \"layers\" must be an array of at most 32 names");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                // Entries that are not strings, or lie past the array's end, leave the earlier
                // name in place.
                if ((*it)[i].is_string()) names[i] = (*it)[i].get<std::string>();
                else Log::Error(_file + ": layers[" + std::to_string(i) + "] is not a name");
            }
        }
    }
    // Turns an index or a name into a layer, or -1 if unknown. A duplicated name resolves to its
    // lowest index, and unnamed layers are passed over so an empty string matches nothing.
    auto layerOf = [&](const nlohmann::json& _j) -> int {
        if (_j.is_number_integer()) {
            const long long v = _j.get<long long>();
            return v >= 0 && v < kLayerCount ? static_cast<int>(v) : -1;
        }
        if (_j.is_string()) {
            for (int i = 0; i < kLayerCount; ++i)
                if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == _j.get_ref<const std::string&>()) return i;
        }
        return -1;
    };
    if (auto it = doc.find("ignore"); it != doc.end()) {
        if (!it->is_array()) {
            Log::Error(_file + ": \"ignore\" must be an array of layer pairs");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const auto& p = (*it)[i];
                const int a = p.is_array() && p.size() == 2 ? layerOf(p[0]) : -1;
                const int b = p.is_array() && p.size() == 2 ? layerOf(p[1]) : -1;
                if (a < 0 || b < 0) {
                    Log::Error(_file + ": ignore[" + std::to_string(i) + "] is not a pair of known layers; skipped");
                    continue;
                }
                // Pairs are only ever switched off here; those ignored before loading stay ignored
                // unless Reset is called first.
                SetMeets(a, b, false);
            }
        }
    }
    return true;
}

}  // namespace engine
