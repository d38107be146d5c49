/*
 * Turns stored text into integers and booleans. The integer conversions share one template that
 * trims whitespace, takes off a single sign, checks that only digits remain and then checks the
 * range of the target type; the boolean conversion only trims and lowercases. Zero and false
 * double as the failure answer, so a caller cannot tell a stored 0 from unreadable text.
 */
#include "game/support/convert_values.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace ozla {

namespace {

std::string Trim(const std::string& _s) {
    // The unsigned char parameter matters: std::isspace is undefined for negative values other
    // than EOF, which bytes above 127 become where char is signed.
    auto b = std::find_if_not(_s.begin(), _s.end(), [](unsigned char _c) { return std::isspace(_c); });
    auto e = std::find_if_not(_s.rbegin(), _s.rend(), [](unsigned char _c) { return std::isspace(_c); }).base();
    // Whitespace-only text leaves b at the end and e at the beginning; the comparison keeps that
    // inverted range from the string constructor.
    return b < e ? std::string(b, e) : std::string();
}

// Decimal with an optional sign; the whole text must be the number and it must fit.
template <class T>
T ParseWhole(const std::string& _text) {
    std::string t = Trim(_text);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](unsigned char _c) { return std::isdigit(_c); })) return 0;
    if constexpr (std::is_unsigned_v<T>) {
        T v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec != std::errc() || p != t.data() + t.size()) return 0;
        // An unsigned target accepts "-0" as 0, while "-5" is out of range and gives 0 as a
        // failure.
        return negative && v != 0 ? 0 : v;
    } else {
        // Parse the magnitude unsigned so the most negative value fits.
        std::uint64_t mag = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), mag);
        if (ec != std::errc() || p != t.data() + t.size()) return 0;
        const auto max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (negative) {
            if (mag > max + 1) return 0;
            // For 32 bits max is 2147483647, so "-2147483648" has magnitude max + 1 and returns
            // min directly; casting that magnitude to T first would not fit.
            return mag == max + 1 ? std::numeric_limits<T>::min() : -static_cast<T>(mag);
        }
        return mag > max ? 0 : static_cast<T>(mag);
    }
}

}  // namespace

ConvertValues& ConvertValues::Instance() {
    static ConvertValues instance;
    return instance;
}

std::int32_t ConvertValues::ConvertToIntValue(const std::string& _key) const { return ParseWhole<std::int32_t>(_key); }
std::int64_t ConvertValues::ConvertToLongValue(const std::string& _key) const { return ParseWhole<std::int64_t>(_key); }
std::uint64_t ConvertValues::ConvertToULongValue(const std::string& _key) const { return ParseWhole<std::uint64_t>(_key); }

bool ConvertValues::ConvertToBoolValue(const std::string& _key) const {
    std::string t = Trim(_key);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char _c) { return static_cast<char>(std::tolower(_c)); });
    return t == "true";
}

}  // namespace ozla
