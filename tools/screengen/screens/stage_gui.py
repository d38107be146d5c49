"""The GUI over every running stage, as one template the stage generator places in each stage scene."""
import os

import stage_gui
from kit import TEMPLATES


def build():
    return {os.path.join(os.path.dirname(TEMPLATES), "stage_gui.json"): stage_gui.build()}
