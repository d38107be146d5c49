"""The tutorial-hint section of the stage GUI: the hint panels of the tutorial stages.

Not laid out yet; answers orientation_panel once it is (see stage_gui/__init__.py).
"""


def add(s, ctx):
    return {}
