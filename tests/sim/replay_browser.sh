#!/usr/bin/env bash
# The replay page in a real browser: made from a small game log, opened from a file by headless
# Chromium at a chosen cycle, its screenshot must show the ball where the log puts it.
#
#   replay_browser.sh REPLAY_TOOL
#
# Chromium comes from Debian's chromium package (scripts/install_deps.sh installs it); without it
# the test fails rather than pass unseen.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: replay_browser.sh REPLAY_TOOL" >&2; exit 2; }
tool="$1"
browser=""
for b in chromium chromium-browser; do
  if command -v "$b" >/dev/null; then
    browser="$(command -v "$b")"
    break
  fi
done
if [ -z "$browser" ]; then
  echo "FAIL: chromium is not installed; run scripts/install_deps.sh (Debian package chromium)" >&2
  exit 1
fi
command -v python3 >/dev/null || { echo "FAIL: python3 is not installed; run scripts/install_deps.sh" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Three steps; the ball is somewhere else in each. A team name tries to end the script block.
player() { printf '{"side":"%s","unum":%d,"x":%s,"y":%s,"vx":0,"vy":0,"body":%s,"neck":0,"stamina":8000,"cmds":[]}' "$@"; }
{
  for s in 0 1 2; do
    case $s in
      0) bx=0 by=0 ;;
      1) bx=-30.5 by=20.25 ;;
      2) bx=41.2 by=-12.8 ;;
    esac
    printf '{"step":%d,"cycle":%d,"mode":"play_on","score":[1,0],"ball":{"x":%s,"y":%s,"vx":0,"vy":0},"players":[%s,%s]}\n' \
      "$s" "$((s * 10))" "$bx" "$by" "$(player l 7 -10 5 45)" "$(player r 1 48 0 180)"
  done
  echo '{"result":"Tarvilo 1 - 0 \u003c/script>","left":"Tarvilo","right":"\u003c/script>\u003cb>Rival","score":[1,0],"cycles":20,"complete":true}'
} >"$work/game.jsonl"
"$tool" "$work/game.jsonl" "$work/replay.html" >/dev/null

shoot() {  # shoot FRAGMENT PNG
  timeout 60 "$browser" --headless --no-sandbox --disable-gpu --disable-background-networking \
    --disable-component-update --no-first-run --disable-sync --user-data-dir="$work/profile-${2%.png}" \
    --hide-scrollbars --window-size=1200,900 --virtual-time-budget=3000 \
    --screenshot="$work/$2" "file://$work/replay.html#$1" >"$work/chromium.log" 2>&1 || {
    echo "FAIL: chromium did not finish" >&2
    tail -n 20 "$work/chromium.log" >&2
    exit 1
  }
  [ -s "$work/$2" ] || { echo "FAIL: no screenshot" >&2; tail -n 20 "$work/chromium.log" >&2; exit 1; }
}
shoot cycle=10 cycle10.png
shoot step=2 step2.png
[ -z "${REPLAY_SHOTS_DIR:-}" ] || cp "$work"/*.png "$REPLAY_SHOTS_DIR"/

# The page draws 10 pixels a metre, 40 pixels from the canvas corner to the field's, the canvas
# at the page's corner; the ball is the only pure white on the canvas.
python3 - "$work/cycle10.png" -30.5 20.25 "$work/step2.png" 41.2 -12.8 <<'PY'
import struct, sys, zlib

def pixels(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and ctype in (2, 6), 'unexpected PNG format'
            bpp = 3 if ctype == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows

ok = True
for path, x, y in zip(sys.argv[1::3], sys.argv[2::3], sys.argv[3::3]):
    w, h, bpp, rows = pixels(path)
    # The field's canvas only: the browser's own controls below it are white too.
    white = [(i, j) for j in range(min(h, 760)) for i in range(min(w, 1130))
             if rows[j][i * bpp] == 255 and rows[j][i * bpp + 1] == 255 and rows[j][i * bpp + 2] == 255]
    want = (40 + (float(x) + 52.5) * 10, 40 + (float(y) + 34) * 10)
    if not white:
        print('FAIL: %s: no ball drawn' % path); ok = False; continue
    cx = sum(p[0] for p in white) / len(white)
    cy = sum(p[1] for p in white) / len(white)
    spread = max(max(abs(p[0] - cx), abs(p[1] - cy)) for p in white)
    print('%s: ball at (%.1f, %.1f) px, %d pixels; the log says (%.1f, %.1f)' % (path, cx, cy, len(white), want[0], want[1]))
    if abs(cx - want[0]) > 2 or abs(cy - want[1]) > 2 or spread > 6:
        print('FAIL: %s: the ball is not where the log puts it' % path); ok = False
sys.exit(0 if ok else 1)
PY
echo "replay_browser: the ball is drawn where the log says"
