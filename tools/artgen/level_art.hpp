#pragma once
#include <string>

#include "sheet.hpp"

namespace artgen {

/// The four world styles: hills, mountains, forest, caves.
struct WorldStyle {
    std::string name;
    Rgba top, topDark, body, bodyDark, accent;
    std::uint32_t seed;
};
const WorldStyle* WorldStyles();  // four entries
constexpr int kWorldStyleCount = 4;

/// Platforms of 1–8 units, plain and climbable walls of 1–8 units, and the edge sprites, in one style.
void DrawLevelPieces(Sheet& _sheet, const WorldStyle& _style);
/// Style-free pieces: traps, the death ball, the feather, the exit and particle textures.
void DrawCommonPieces(Sheet& _sheet);

}  // namespace artgen
