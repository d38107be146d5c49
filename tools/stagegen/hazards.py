"""What lets a stage's hazards read at a glance: a shade over the drop below the stage, so a gap between platforms
looks like a fall and not like the meadow (or snow, ferns, cave floor) of the backdrop.

The shade is drawn only: no collider, no tag, nothing the simulator or the physics sees.
"""

SHADE_SPRITE = "sprites/common.json#pit_shade"   # 16 x 256 px white, clear at its top row, opaque from 55 % down
SHADE_PIXELS = (16, 256)
PIXELS_PER_UNIT = 100
# Deep colour of the drop per world style, with its strongest alpha: a tint of the style's own shadows, dark
# enough for the eye to see the drop, light enough that the backdrop still shows through at the bottom.
SHADE_COLOUR = {"hills": "#143438e0", "mountains": "#1a2540d8", "forest": "#0b1d17e0", "caves": "#050409e6"}
# The shade's top line: above the stages' lowest floors (their tops lie at -3.5 and below), so a gap beside a floor
# shows the drop darkening under it and the floor's slab stands out against the dark.
GROUND_TOP = -2.6
VIEW_HALF_WIDTH = 5.0 * 16.0 / 9.0
SORTING_ORDER = -5                       # behind every piece of the stage, over the backdrop


def pit_shades(stage, first_id):
    """The shade entities of `stage`, numbered from `first_id`; they are appended after every other entity, so
    no reference inside the stage moves."""
    solids = [b for b in stage.boxes if b.kind in ("platform", "wall", "exit")]
    x0 = min((b.x0 for b in solids), default=0.0) - VIEW_HALF_WIDTH - 2.0
    x1 = max((b.x1 for b in solids), default=0.0) + VIEW_HALF_WIDTH + 2.0
    x0, x1 = min(x0, -VIEW_HALF_WIDTH - 1.0), max(x1, VIEW_HALF_WIDTH + 1.0)
    top = GROUND_TOP
    # Darkest at the bottom of the view (y = -5) and down to the fall limit (y = -6), where she vanishes.
    bottom = -6.2
    depth = top - bottom
    sx = (x1 - x0) / (SHADE_PIXELS[0] / PIXELS_PER_UNIT)
    sy = depth / (SHADE_PIXELS[1] / PIXELS_PER_UNIT)
    return [{"id": first_id, "name": "Pit shade", "position": [round((x0 + x1) / 2, 3), round(top, 3), 0],
             "scale": [round(sx, 3), round(sy, 3), 1],
             "components": [{"type": "SpriteRenderer", "fields": {
                 "m_Sprite": {"sprite": SHADE_SPRITE}, "m_Color": SHADE_COLOUR[stage.style],
                 "m_SortingOrder": SORTING_ORDER}}]}]
