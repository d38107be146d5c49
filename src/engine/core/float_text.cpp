/*
 * Converts floats to text and back without losing bits. The public pair uses the charconv
 * functions where the library announces them and the portable pair elsewhere; FloatToText also
 * falls back to the portable version if to_chars fails. Both readers must consume the whole text
 * and leave the output untouched on failure.
 */
#include "engine/core/float_text.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

// libc++ before 14 has no floating-point to_chars/from_chars (and does not announce them after).
#ifdef __cpp_lib_to_chars
#define OZLA_FLOAT_CHARCONV 1
#endif

namespace engine {

namespace detail {

std::string FloatToTextPortable(float _value) {
    // NaN never equals itself, so the read-back test below could not recognise it.
    if (std::isnan(_value)) return std::signbit(_value) ? "-nan" : "nan";
    if (std::isinf(_value)) return _value < 0 ? "-inf" : "inf";
    char buf[48];
    // Fewest significant digits that read back to the same float; nine always do.
    for (int digits = 1; digits <= 9; ++digits) {
        // 0.7 stops at one digit, while 16777216 needs eight, as seven give 16777220.
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(_value));
        if (std::strtof(buf, nullptr) == _value) break;
    }
    return buf;
}

bool TextToFloatPortable(std::string_view _text, float& _out) {
    if (_text.empty() || _text.size() > 64) return false;
    // from_chars takes neither blanks, a '+' nor hexadecimal; strtof takes all three.
    const char first = _text.front();
    // The letters let "inf" and "nan" through to strtof, which judges the rest.
    if (!(first == '-' || first == '.' || (first >= '0' && first <= '9') || first == 'i' || first == 'I' || first == 'n' ||
          first == 'N'))
        return false;
    const std::string_view body = first == '-' ? _text.substr(1) : _text;
    // Tested after the minus sign, so "-0x10" is refused as well as "0x10".
    if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return false;
    if (!body.empty() && !(body[0] == '.' || (body[0] >= '0' && body[0] <= '9') || body[0] == 'i' || body[0] == 'I' ||
                           body[0] == 'n' || body[0] == 'N'))
        return false;
    // strtof needs a terminating zero, which a string_view does not promise.
    const std::string copy(_text);
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    // "1e50" overflows to infinity and is refused; a tiny value that sets ERANGE but stays finite
    // is kept.
    if (errno == ERANGE && std::isinf(v)) return false;
    _out = v;
    return true;
}

}  // namespace detail

std::string FloatToText(float _value) {
#ifdef OZLA_FLOAT_CHARCONV
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, _value);
    if (r.ec == std::errc()) return std::string(buf, r.ptr);
#endif
    return detail::FloatToTextPortable(_value);
}

bool TextToFloat(std::string_view _text, float& _out) {
#ifdef OZLA_FLOAT_CHARCONV
    if (_text.empty()) return false;
    float v = 0.f;
    const auto r = std::from_chars(_text.data(), _text.data() + _text.size(), v);
    // from_chars accepts a valid prefix, so "1.5f" succeeds but stops before the "f"; the pointer
    // check refuses it.
    if (r.ec != std::errc() || r.ptr != _text.data() + _text.size()) return false;
    _out = v;
    return true;
#else
    return detail::TextToFloatPortable(_text, _out);
#endif
}

}  // namespace engine
