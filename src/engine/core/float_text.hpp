#pragma once
#include <string>
#include <string_view>

namespace engine {

/// The shortest text that reads back to the same float ("0.7", not "0.699999988").
std::string FloatToText(float _value);
/// Reads a whole text as a float (no blanks, no leading '+'); false when any of it is not part of the number.
bool TextToFloat(std::string_view _text, float& _out);

namespace detail {
/// The same two without std::to_chars / std::from_chars for floats, which some C++ libraries lack.
std::string FloatToTextPortable(float _value);
bool TextToFloatPortable(std::string_view _text, float& _out);
}  // namespace detail

}  // namespace engine
