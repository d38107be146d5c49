#pragma once
#include <string>

#include "canvas.hpp"

namespace artgen {

/// Backdrop layers are screen-sized and repeat seamlessly along x, so a wide stage can tile them.
constexpr int kBackdropWidth = 1920, kBackdropHeight = 1080;

/// The layers of every world backdrop, back to front: the opaque sky, then far, mid and near with alpha.
struct BackdropLayer {
    const char* name;
    int order;       // suggested sorting order, behind the stage's pieces
    float parallax;  // suggested share of the camera's motion the layer follows
    bool inStages;   // drawn behind stages too (the foreground is left out there: under a stage lies the drop)
};
constexpr int kBackdropLayerCount = 4;
const BackdropLayer* BackdropLayers();

/// Paints layer `_layer` of the backdrop for the world style named `_style` (hills, mountains, forest, caves).
Canvas DrawBackdropLayer(const std::string& _style, int _layer);
/// Writes `<dir>/bg_<style>.json`, the list of the style's layer images with their size and suggested placement.
bool SaveBackdropManifest(const std::string& _dir, const std::string& _style);

}  // namespace artgen
