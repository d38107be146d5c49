"""The stage-end section of the stage GUI: the stage-complete, photo-unlock and feather-unlock panels.

Not laid out yet; answers complete_panel and feather_panel once it is (see stage_gui/__init__.py).
"""


def add(s, ctx):
    return {}
