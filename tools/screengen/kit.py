#!/usr/bin/env python3
"""Building blocks shared by every screen the generator writes: the house colours, localization keys, rect and
call helpers, the UI templates and the Scene builder.

Every screen is laid out on the 1920 x 1080 reference canvas; a Scene records each button's centre for docs/screens.md.
"""
import json
import os
import sys

SCENES = os.path.join("assets", "scenes")
TEMPLATES = os.path.join("assets", "templates", "ui")
EN_TABLE = os.path.join("assets", "localization", "localization_en.json")
UI = "sprites/ui.json#"

# One visual language: cream panels, orange pills with dark-brown outlined labels, white titles.
INK = "#4a2a12"
CREAM_TEXT = "#fff8ec"
TITLE = "#6b3a16"
BODY = "#5a3a22"
OVERLAY = "#1d2538"
LANGUAGE_CODES = ["ca", "en", "es", "fr", "de", "it"]  # flag sprites in Language order (ge uses the German flag)


def load_keys():
    with open(EN_TABLE, encoding="utf-8") as f:
        data = json.load(f)["data"]
    keys = {}
    for g, group in enumerate(data):
        for i, item in enumerate(group["items"]):
            keys[item["key"]] = (g, i, item["value"])
    return keys


KEYS = load_keys()


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 0.5],
                                                    "m_AnchoredPosition": [0, 0], "m_SizeDelta": [0, 0]}}
    return {"type": "RectTransform", "fields": {"m_AnchorMin": list(anchor), "m_AnchorMax": list(anchor), "m_Pivot": list(pivot),
                                                "m_AnchoredPosition": list(pos), "m_SizeDelta": list(size)}}


def comp(i, t):
    return {"component": [i, t]}


def call(target, op, arg=None, dynamic=False):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    if dynamic:
        c["dynamic"] = True
    return c


# ---- Templates -----------------------------------------------------------------------------------------------

BUTTON_COLOURS = {"m_Transition": "ColorTint", "m_NormalColor": "#ffffffff", "m_HighlightedColor": "#fff1d8ff",
                  "m_PressedColor": "#c8b8a8ff", "m_SelectedColor": "#ffe08aff", "m_DisabledColor": "#a0a0a080",
                  "m_FadeDuration": 0.1}


def templates():
    return {
        # A wide pill button; the label is a child of each instance (so scenes can point at it).
        "button_wide.json": {"entities": [
            {"id": 1, "name": "Button", "components": [
                rect(size=(520, 116)),
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "button_wide_normal"}, "m_Type": "Sliced"}},
                {"type": "Button", "fields": dict(BUTTON_COLOURS, m_TargetGraphic=comp(1, "Image"))}]}]},
        # A round icon button; the icon is its child 2.
        "button_round.json": {"entities": [
            {"id": 1, "name": "RoundButton", "components": [
                rect(size=(120, 128)),
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "button_round_normal"}}},
                {"type": "Button", "fields": dict(BUTTON_COLOURS, m_TargetGraphic=comp(1, "Image"))}]},
            {"id": 2, "name": "Icon", "parent": 1, "components": [
                rect(pos=(0, 4), size=(72, 72)),
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "icon_back"}, "m_PreserveAspect": True,
                                             "m_RaycastTarget": False}}]}]},
        # A localized label.
        "label.json": {"entities": [
            {"id": 1, "name": "Label", "components": [
                rect(stretch=True),
                {"type": "Text", "fields": {"m_Text": "", "m_FontSize": 44, "m_Color": CREAM_TEXT, "m_Alignment": "MiddleCenter",
                                            "m_RaycastTarget": False}},
                {"type": "Outline", "fields": {"m_EffectColor": INK, "m_EffectDistance": [2, -2]}},
                {"type": "LocalizationText", "fields": {"m_Key": "", "m_group": 0, "m_item": 0}}]}]},
        # A panel on the stack: it fades in and out and selects its first button when it comes up.
        "panel.json": {"entities": [
            {"id": 1, "name": "Panel", "components": [
                rect(size=(1100, 820)),
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "panel"}, "m_Type": "Sliced"}},
                {"type": "PanelsAnimation"},
                {"type": "FirstButtonController"}]}]},
        # A volume slider, hidden until its option entry opens it.
        "volume_slider.json": {"entities": [
            {"id": 1, "name": "Slider", "components": [
                rect(pos=(470, 0), size=(440, 64)),
                {"type": "Image", "fields": {"m_Color": "#00000000"}},
                {"type": "Slider", "fields": {"m_MinValue": 0, "m_MaxValue": 1, "m_Value": 1, "m_FillRect": comp(4, "RectTransform"),
                                              "m_HandleRect": comp(6, "RectTransform"), "m_TargetGraphic": comp(6, "Image"),
                                              "m_Transition": "ColorTint", "m_SelectedColor": "#ffe08aff"}},
                {"type": "SliderController"}]},
            {"id": 2, "name": "Track", "parent": 1, "components": [
                {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0.2], "m_AnchorMax": [1, 0.8], "m_Pivot": [0.5, 0.5],
                                                     "m_AnchoredPosition": [0, 0], "m_SizeDelta": [0, 0]}},
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "slider_track"}, "m_Type": "Sliced", "m_RaycastTarget": True}}]},
            {"id": 3, "name": "Fill Area", "parent": 1, "components": [
                {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0.2], "m_AnchorMax": [1, 0.8], "m_Pivot": [0.5, 0.5],
                                                     "m_AnchoredPosition": [0, 0], "m_SizeDelta": [-16, 0]}}]},
            {"id": 4, "name": "Fill", "parent": 3, "components": [
                rect(stretch=True),
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "slider_fill"}, "m_Type": "Sliced", "m_RaycastTarget": False}}]},
            {"id": 5, "name": "Handle Slide Area", "parent": 1, "components": [
                {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 0.5],
                                                     "m_AnchoredPosition": [0, 0], "m_SizeDelta": [-40, 0]}}]},
            {"id": 6, "name": "Handle", "parent": 5, "components": [
                {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 1], "m_Pivot": [0.5, 0.5],
                                                     "m_AnchoredPosition": [0, 0], "m_SizeDelta": [64, 16]}},
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "slider_handle"}, "m_PreserveAspect": True}}]}]},
        # The full-screen dissolve overlay of a menu: clear until a sweep covers the screen before the next scene.
        "dissolve_overlay.json": {"entities": [
            {"id": 1, "name": "DissolvePanel", "components": [
                rect(stretch=True),
                {"type": "Image", "enabled": False, "fields": {
                    "m_Color": OVERLAY, "m_RaycastTarget": False,
                    "m_Material": {"shader": "shaders/dissolve", "floats": {
                        "_DissolveAxis": 0, "_DissolveMaskInvert": -1, "_DissolveMaskOffset": -1500,
                        "_DissolveNoiseStrength": 160, "_DissolveNoiseScale": 4, "_Cull": 0, "_ApplyLight": 0},
                        "colors": {"_DissolveEdgeColor": [1.0, 0.78, 0.45, 1.0]}}}},
                {"type": "DissolvePanelController", "fields": {"m_invertEffect": True}}]}]},
    }


# ---- Scene builder -------------------------------------------------------------------------------------------

class Scene:
    def __init__(self):
        self.entities = []
        self.next_id = 1
        self.buttons = []  # (panel, name, canvas centre, flavour)
        self.origin = {}  # entity id -> canvas position of its pivot (centre-anchored entities only)

    def add(self, name, parent=None, components=(), active=True, tag=None, template=None, overrides=None, pos=(0, 0)):
        i = self.next_id
        self.next_id += 1
        e = {"id": i, "name": name}
        if template:
            e["template"] = template
        if tag:
            e["tag"] = tag
        if parent is not None:
            e["parent"] = parent
        if not active:
            e["active"] = False
        if components:
            e["components"] = list(components)
        if overrides:
            e["overrides"] = overrides
        self.entities.append(e)
        base = self.origin.get(parent, (0, 0)) if parent is not None else (0, 0)
        self.origin[i] = (base[0] + pos[0], base[1] + pos[1])
        return i

    def label(self, parent, key, size=44, colour=CREAM_TEXT, pos=None, box=None, align="MiddleCenter", outline=True, name=None):
        g, item, text = KEYS[key]
        overrides = [{"component": "LocalizationText", "fields": {"m_Key": key, "m_group": g, "m_item": item}},
                     {"component": "Text", "fields": {"m_Text": text, "m_FontSize": size, "m_Color": colour, "m_Alignment": align}}]
        if pos is not None:
            overrides.append({"component": "RectTransform", "fields": rect(pos, box)["fields"]})
        if not outline:
            overrides.append({"component": "Outline", "fields": {"m_EffectColor": "#00000000"}})
        return self.add(name or "Label " + key, parent, template="templates/ui/label.json", overrides=overrides,
                        pos=pos or (0, 0))

    def button(self, parent, name, key, pos, clicks, size=(520, 116), panel="", flavour="both", components=(), active=True,
               font=44):
        overrides = [{"component": "RectTransform", "fields": rect(pos, size)["fields"]},
                     {"component": "Button", "fields": {"m_OnClick": clicks}}]
        b = self.add(name, parent, template="templates/ui/button_wide.json", overrides=overrides, components=components,
                     active=active, pos=pos)
        self.label(parent=b, key=key, size=font)
        self.buttons.append((panel, name, self.origin[b], flavour, key))
        return b

    def round_button(self, parent, name, icon, pos, clicks, panel="", flavour="both", components=(), size=(120, 128), glyph=None):
        overrides = [{"component": "RectTransform", "fields": rect(pos, size)["fields"]},
                     {"component": "Button", "fields": {"m_OnClick": clicks}},
                     {"target": 2, "component": "Image", "fields": {"m_Sprite": {"sprite": UI + icon}} if icon else
                      {"m_Color": "#00000000"}}]
        b = self.add(name, parent, template="templates/ui/button_round.json", overrides=overrides, components=components, pos=pos)
        if glyph:
            # A sign read the same in every language.
            self.add("Glyph", b, pos=(0, 6), components=[rect((0, 6), (100, 100)), {"type": "Text", "fields": {
                "m_Text": glyph, "m_FontSize": 72, "m_FontStyle": "Bold", "m_Color": CREAM_TEXT, "m_Alignment": "MiddleCenter",
                "m_RaycastTarget": False}}, {"type": "Outline", "fields": {"m_EffectColor": INK, "m_EffectDistance": [2, -2]}}])
            icon = "'%s'" % glyph
        self.buttons.append((panel, name, self.origin[b], flavour, icon))
        return b

    def image(self, parent, name, sprite, pos=(0, 0), size=(100, 100), stretch=False, preserve=True, colour=None, raycast=False,
              sliced=False, active=True):
        fields = {"m_Sprite": {"sprite": sprite}, "m_PreserveAspect": preserve, "m_RaycastTarget": raycast}
        if colour:
            fields["m_Color"] = colour
        if sliced:
            fields["m_Type"] = "Sliced"
        return self.add(name, parent, components=[rect(pos, size, stretch=stretch), {"type": "Image", "fields": fields}], pos=pos,
                        active=active)

    def panel(self, parent, name, size, pos=(0, 0), extra=(), active=False, first_button=None):
        overrides = [{"component": "RectTransform", "fields": rect(pos, size)["fields"]}]
        return self.add(name, parent, template="templates/ui/panel.json", overrides=overrides, components=extra, active=active,
                        pos=pos)

    def set_first_button(self, panel, button):
        field = {"m_firstButton": {"entity": button}}
        for e in self.entities:
            if e["id"] != panel:
                continue
            own = [c for c in e.get("components", []) if c["type"] == "FirstButtonController"]
            if own:
                own[0].setdefault("fields", {}).update(field)
            else:
                e.setdefault("overrides", []).append({"component": "FirstButtonController", "fields": field})

    def doc(self):
        return {"entities": self.entities}


def centres_markdown(s, screen):
    lines = ["| panel | button | label | x | y | flavour |", "|---|---|---|---|---|---|"]
    for panel, name, (x, y), flavour, key in s.buttons:
        lines.append("| %s | `%s` | %s | %d | %d | %s |" % (panel, name, key, round(960 + x), round(540 + y), flavour))
    return "\n".join(lines)
