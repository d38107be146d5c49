#pragma once
#include <string>

namespace artgen {

/// Lays every sprite atlas and backdrop found in `_spritesDir` out on one labelled PNG at `_out`, labels set in the
/// TrueType font `_font` (left unlabelled, with a warning, when the font cannot be read). False when nothing could be
/// read or the PNG cannot be written.
bool WriteContactSheet(const std::string& _spritesDir, const std::string& _out, const std::string& _font);

}  // namespace artgen
