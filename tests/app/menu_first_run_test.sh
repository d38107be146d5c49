#!/usr/bin/env bash
# A first run on a fresh data folder: through the loading screen into the main menu, seen from outside through
# --dump-ui and a screenshot; then the flavour switches. usage: menu_first_run_test.sh OZLA
set -u
OZLA=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$OZLA" --headless --lang en --data-dir "$WORK/data" --frames 260 --dump-ui 250:"$WORK/u.json" --screenshot 250:"$WORK/m.png" \
    >"$WORK/log" 2>&1 || { tail -20 "$WORK/log"; exit 1; }
python3 - "$WORK/u.json" "$WORK/m.png" <<'PY'
import json, struct, sys, zlib

dump = json.load(open(sys.argv[1]))
texts = {e["text"]: e for e in dump["elements"] if e["text"]}
missing = [t for t in ("New game", "Extra stages", "Photo album", "Options", "Credits") if t not in texts]
assert not missing, "not on screen: %s" % missing
paths = {e["path"] for e in dump["elements"]}
assert any(p.endswith("ExtraButton/Padlock") for p in paths), "no padlock on the extra-stage button"
assert not any("/OptionsPanel" in p for p in paths), "the options are open at start"
assert "Quit" in texts, "no touch screen here, so the desktop flavour (with Quit) is expected"

# The picture is the menu, not a blank frame: the start button's pill is orange where the dump says it is.
def png_rows(path):
    data = open(path, "rb").read()
    pos, chunks, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            chunks += body
        pos += 12 + n
    raw, rows, stride, prev = zlib.decompress(chunks), [], w * bpp, bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            p = a + b - c
            pr = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (b if abs(p - b) <= abs(p - c) else c)
            line[i] = (line[i] + (0, a, b, (a + b) // 2, pr)[f]) & 255
        rows.append(line)
        prev = line
    return rows, w, h, bpp

rows, w, h, bpp = png_rows(sys.argv[2])
start = texts["New game"]["rect"]
x, y = int(start["x"] - start["width"] * 0.35 + start["width"] / 2), int(h - (start["y"] + start["height"] / 2))
r, g, b = rows[y][x * bpp:x * bpp + 3]
assert r > 200 and 90 < g < 190 and b < 110, "no orange button at (%d, %d): %s" % (x, y, (r, g, b))
print("menu on screen")
PY

# --touch and --standalone override what the machine has: Quit is a desktop button only.
for flavour in touch standalone; do
    "$OZLA" --headless --$flavour --lang en --data-dir "$WORK/data" --scene MainMenu --frames 40 --dump-ui 40:"$WORK/$flavour.json" \
        >"$WORK/log" 2>&1 || { tail -20 "$WORK/log"; exit 1; }
done
python3 - "$WORK/touch.json" "$WORK/standalone.json" <<'PY'
import json, sys
def has_quit(path):
    return any(e["path"].endswith("/QuitButton") for e in json.load(open(path))["elements"])
assert not has_quit(sys.argv[1]), "--touch shows Quit"
assert has_quit(sys.argv[2]), "--standalone hides Quit"
print("flavours switch")
PY
