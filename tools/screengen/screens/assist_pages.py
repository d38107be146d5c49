"""The pages of the assist tools and of key remapping, placed into the main menu's options and controls panels."""
from kit import *  # noqa: F401,F403  the shared builders read best unqualified in a layout

ACTIONS = ["jump", "climb", "duck", "pause", "accept", "back"]  # in the order of the game's bindings


def value_text(s, parent, name, pos=(0, 0), box=(300, 80), size=40, colour=CREAM_TEXT):
    """A text the game writes at run time (a value, not a translated key)."""
    return s.add(name, parent, pos=pos, components=[
        rect(pos, box),
        {"type": "Text", "fields": {"m_Text": "", "m_FontSize": size, "m_Color": colour, "m_Alignment": "MiddleCenter",
                                    "m_RaycastTarget": False}},
        {"type": "Outline", "fields": {"m_EffectColor": INK if colour == CREAM_TEXT else "#00000000",
                                       "m_EffectDistance": [2, -2]}}])


def value_button(s, parent, name, pos, clicks, panel, size=(320, 96), font=40):
    """A wide button whose label is a value text; answers (button, text)."""
    overrides = [{"component": "RectTransform", "fields": rect(pos, size)["fields"]},
                 {"component": "Button", "fields": {"m_OnClick": clicks}}]
    b = s.add(name, parent, template="templates/ui/button_wide.json", overrides=overrides, pos=pos)
    t = value_text(s, b, name + " Value", box=size, size=font)
    s.buttons.append((panel, name, s.origin[b], "both", "(value)"))
    return b, t


def assist_panel(s, canvas):
    """The assist page: game speed and four switches, worded as tools for everyone. Answers the panel."""
    panel = s.panel(canvas, "AssistPanel", (1240, 990), extra=[{"type": "AssistOptionsPanel"}])
    s.label(panel, "assist_title", size=64, colour=TITLE, pos=(0, 405), box=(900, 90), outline=False)
    s.label(panel, "assist_note", size=30, colour=BODY, pos=(0, 320), box=(1100, 80), outline=False)

    def own(op):
        return call(comp(panel, "AssistOptionsPanel"), op)

    fields = {}
    s.label(panel, "assist_speed", size=40, colour=BODY, pos=(-250, 200), box=(560, 90), outline=False, align="MiddleLeft")
    s.round_button(panel, "SpeedDown", "icon_left", (180, 200), [own("SpeedDown")], panel="AssistPanel")
    fields["m_speedText"] = comp(value_text(s, panel, "SpeedValue", pos=(330, 200), box=(180, 90), colour=TITLE), "Text")
    s.round_button(panel, "SpeedUp", "icon_right", (480, 200), [own("SpeedUp")], panel="AssistPanel")
    first = None
    for n, (key, name, op, field) in enumerate([
            ("assist_windows", "WiderWindowsButton", "ToggleWiderWindows", "m_windowsText"),
            ("assist_motion", "ReducedMotionButton", "ToggleReducedMotion", "m_motionText"),
            ("assist_contrast", "HighContrastButton", "ToggleHighContrast", "m_contrastText"),
            ("assist_ghost", "BestRunGhostButton", "ToggleBestRunGhost", "m_ghostText")]):
        y = 80 - n * 120
        s.label(panel, key, size=40, colour=BODY, pos=(-250, y), box=(560, 90), outline=False, align="MiddleLeft")
        b, t = value_button(s, panel, name, (330, y), [own(op)], "AssistPanel")
        fields[field] = comp(t, "Text")
        first = first or b
    s.button(panel, "AssistBack", "options_back", (0, -400), [], size=(400, 100), panel="AssistPanel",
             components=[{"type": "MainMenuBackButtonController"}], font=40)
    s.set_first_button(panel, first)
    for e in s.entities:
        if e["id"] == panel:
            e["components"][0]["fields"] = fields
    return panel


def remap_rows(s, page, panel, gamepad):
    """One row per action on a controls page: its name and a button showing its keys (or pad buttons) that waits
    for a new one; a message line and a button that brings the defaults back."""
    fields = {"m_gamepad": gamepad, "m_valueTexts": []}
    prefix = "Pad" if gamepad else "Key"
    first = None
    for n, action in enumerate(ACTIONS):
        y = 270 - n * 72
        s.label(page, "remap_" + action, size=36, colour=BODY, pos=(-250, y), box=(460, 66), outline=False, align="MiddleLeft")
        b, t = value_button(s, page, prefix + "Remap_" + action, (250, y), [call(comp(page, "KeyRemapPanel"), "Listen", n)], panel,
                            size=(440, 66), font=32)
        fields["m_valueTexts"].append(comp(t, "Text"))
        first = first or b
    fields["m_messageText"] = comp(value_text(s, page, prefix + "RemapMessage", pos=(0, -150), box=(1100, 56), size=30, colour=TITLE),
                                   "Text")
    s.button(page, prefix + "RemapDefaults", "remap_defaults", (0, -228), [call(comp(page, "KeyRemapPanel"), "RestoreDefaults")],
             size=(440, 84), panel=panel, font=34)
    for e in s.entities:
        if e["id"] == page:
            e.setdefault("components", []).append({"type": "KeyRemapPanel", "fields": fields})
    return first


def build():
    return {}  # placed by main_menu.py into its scene
