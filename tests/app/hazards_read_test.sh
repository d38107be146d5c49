#!/usr/bin/env bash
# Hazards read at a glance in every world style.
# - Pits: in a headless picture of the first story stage of the hills, the mountains, the forest and the caves, a
#   column of the view with no piece in it is much darker near the bottom of the view than the lowest floor's top.
#   The pieces' places come from the stage's scene file, so a new layout needs no change here.
# - Feather and spikes: drawn over the lightest and the darkest colour of each style's backdrop (and over a white
#   cloud), they differ from it by a clear margin on average over their frame.
# usage: hazards_read_test.sh OZLA SOURCE_DIR [ASSET_DIR]   (ASSET_DIR: the build's, by default next to OZLA)
# Exit 77 (skipped) only when ImageMagick is missing.
set -u
OZLA=$1
SRC=$2
ASSETS=${3:-$(dirname "$OZLA")/assets}
command -v convert >/dev/null || { echo "SKIP: ImageMagick is not installed"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
status=0

# World, stage, style: the first story stage drawn in each style.
for pick in "1 0 hills" "5 0 mountains" "8 0 forest" "11 0 caves"; do
    read -r w s style <<<"$pick"
    # Early in the intro: she has not moved yet, nothing has dissolved and no sentence covers the view.
    if ! "$OZLA" --headless --size 960x540 --assets "$ASSETS" --data-dir "$WORK/data_$w" --stage "$w" "$s" --frames 20 \
            --screenshot "20:$WORK/$w.png" >"$WORK/$w.log" 2>&1; then
        echo "FAIL: $style: the run failed: $(tail -3 "$WORK/$w.log")"; status=1; continue
    fi
    convert "$WORK/$w.png" -depth 8 "rgb:$WORK/$w.rgb" || { echo "FAIL: $style: cannot read the picture"; status=1; continue; }
    python3 - "$SRC" "$ASSETS" "$w" "$s" "$style" "$WORK/$w.rgb" <<'PY' || status=1
import json, os, re, sys
src, assets, w, s, style, raw = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6]
sys.path.insert(0, os.path.join(src, "tools"))
import scenegen_placeholders as catalogue
W, H = 960, 540
PPU = H / 10.0                      # the stage camera shows 10 units of height around (0, 0)
HALF_W = W / 2 / PPU
pixels = open(raw, "rb").read()

CAM_X = [0.0]                       # where the view stands sideways (see below)

def lum(x, y):
    o = (int(round((5.0 - y) * PPU)) * W + int(round((x - CAM_X[0] + HALF_W) * PPU))) * 3
    r, g, b = pixels[o:o + 3]
    return 0.299 * r + 0.587 * g + 0.114 * b, (r, g, b)

name = catalogue.stage_scene_name(w, s)
ents = json.load(open(os.path.join(assets, "scenes", name + ".scene.json")))["entities"]
boxes, floors, keep_clear = [], [], []
for e in ents:
    t, (x, y, _z) = e.get("template", ""), e.get("position", [0, 0, 0])
    piece = re.search(r"platforms/platform_(\w+?)_(\d)\.json|walls/wall_\w+?_(\d)\.json", t)
    if piece and piece.group(1):
        n = int(piece.group(2))
        horizontal = piece.group(1) in ("left_to_right", "right_to_left")
        boxes.append((x, x + (n if horizontal else 1)))
        if horizontal:
            floors.append((x, x + n, y + 0.5))
    elif piece:
        boxes.append((x, x + 1))
    elif "traps/" in t or e.get("name") == "Exit":
        boxes.append((x - 0.7, x + 0.7))
    elif e.get("name") in ("Feather", "Ozla"):
        keep_clear.append(x)

def clear(x, reach):
    return all(abs(x - k) > reach for k in keep_clear)

def floor_tops():
    lo, hi = CAM_X[0] - HALF_W, CAM_X[0] + HALF_W
    x0, x1, top = min((f for f in floors if f[1] > lo + 0.5 and f[0] < hi - 0.5), key=lambda f: f[2])
    return top, sorted(lum(i / 10, top - 0.08) for i in range(int(max(x0, lo) * 10) + 3, int(min(x1, hi) * 10) - 2)
                       if clear(i / 10, 0.8))

# In her walk-in she starts left of the view, and the stage camera may follow her there (as far as the first
# platform reaches): the view is at rest or at that far left. The floor's top edge lies where the view really is.
far_left = min(0.0, min(f[0] for f in floors) + HALF_W)
best = []
for cam in sorted({0.0, far_left}):
    CAM_X[0] = cam
    top, tops = floor_tops()
    if tops:
        best.append((tops[len(tops) // 2][0], cam))
CAM_X[0] = max(best)[1] if best else 0.0
top, tops = floor_tops()
# A pit column: nothing at all stands in it; sampled a quarter of a unit above the bottom of the view.
pits = [lum(i / 10, -4.75) for i in range(int((CAM_X[0] - HALF_W) * 10) + 2, int((CAM_X[0] + HALF_W) * 10) - 2)
        if all(not (b0 - 0.3 < i / 10 < b1 + 0.3) for b0, b1 in boxes) and clear(i / 10, 1.0)]
if not tops or not pits:
    print(f"FAIL: {style} ({name}): no clear floor top or pit column in view, nothing to compare")
    sys.exit(1)
top_lum, top_rgb = tops[len(tops) // 2]
pit_lum, pit_rgb = max(pits)
print(f"{style} ({name}): brightest pit {pit_rgb}, floor top {top_rgb}")
# Even the brightest pit pixel is under half the floor top's brightness: the drop reads as a drop, not as ground.
if not pit_lum < 0.5 * top_lum:
    print(f"FAIL: {style} ({name}): the pit (lum {pit_lum:.0f}) is not much darker than the floor's top (lum {top_lum:.0f})")
    sys.exit(1)
PY
done

python3 - "$ASSETS/sprites" <<'PY' || status=1
import json, subprocess, sys
sprites = sys.argv[1]

def raw(args, channels):
    return subprocess.run(["convert"] + args + ["-depth", "8", channels + ":-"], capture_output=True, check=True).stdout

atlas = json.load(open(f"{sprites}/common.json"))["sprites"]
# name: the area its colours are averaged over, in pixels (the drawn piece's own size, whatever glow its frame holds)
pieces = {"feather": 64 * 96, "trap_spikes": 100 * 50}
fails = 0
for style in ("hills", "mountains", "forest", "caves"):
    d = raw([f"{sprites}/bg_{style}_sky.png", f"{sprites}/bg_{style}_far.png", "-composite",
             f"{sprites}/bg_{style}_mid.png", "-composite", "-resize", "48x27!"], "rgb")
    cells = sorted((tuple(d[i:i + 3]) for i in range(0, len(d), 3)), key=sum)
    for back in (cells[0], cells[-1], (255, 255, 255)):
        for name, area in pieces.items():
            x, y, w, h = atlas[name]["rect"]
            p = raw([f"{sprites}/common.png", "-crop", f"{w}x{h}+{x}+{y}", "+repage"], "rgba")
            total = 0.0
            for i in range(0, len(p), 4):
                a = p[i + 3] / 255
                total += sum(((p[i + c] - back[c]) * a) ** 2 for c in range(3)) ** 0.5
            contrast = total / area
            if contrast < 45:
                print(f"FAIL: {name} over {style}'s {back}: mean difference {contrast:.0f}, under 45")
                fails += 1
sys.exit(1 if fails else 0)
PY
exit $status
