"""The HUD section of the stage GUI: the ability icons and the feather.

Not laid out yet; answers icons_panel, hud_panel, hud_images and the icon entities once it is (see
stage_gui/__init__.py).
"""


def add(s, ctx):
    return {}
