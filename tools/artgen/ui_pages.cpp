#include "ui_pages.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace artgen {

namespace {

// Every stage loads this page with its HUD, so it holds only what a stage can show; the main menu and the map
// share its buttons and panels. Keep it within 1024 × 1024 px (4 MB once loaded).
constexpr std::string_view kStage[] = {
    "button_wide_normal", "button_round_normal", "button_pause_normal", "panel", "sentence_panel", "hint_panel",
    "icon_doublejump", "icon_doublejump_off", "icon_climb", "icon_climb_off", "icon_skid", "icon_skid_off",
    "hud_feather", "hud_feather_empty", "hud_feather_violet", "hud_feather_green", "slider_track", "slider_fill",
    "slider_handle", "icon_map", "icon_extra", "icon_back", "glyph_esc", "gesture_tap", "gesture_swipe_up",
    "gesture_swipe_down", "arrow_up", "arrow_down", "panel_dark", "padlock"};

bool Starts(std::string_view _s, std::string_view _prefix) { return _s.substr(0, _prefix.size()) == _prefix; }

}  // namespace

std::string UiPage(const std::string& _sprite) {
    const std::string_view s = _sprite;
    if (std::find(std::begin(kStage), std::end(kStage), s) != std::end(kStage)) return "stage";
    // The stage-complete panel shows an unlocked photo too, rarely: it loads this page only then.
    if (Starts(s, "photo_") || Starts(s, "album_") || s == "sparkle" || s == "icon_close") return "album";
    if (Starts(s, "mappoint_") || Starts(s, "cloud_") || s == "rock_band") return "map";
    // The selection ring is small and the extra-stage screen's only piece of the map: it costs the map 2 MB
    // instead of the extra-stage screen 8.
    if (Starts(s, "extra_button_") || s == "lace" || s == "selector_ring") return "extra";
    return "menus";
}

}  // namespace artgen
