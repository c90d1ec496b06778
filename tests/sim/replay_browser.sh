#!/usr/bin/env bash
# The replay page in a real browser: made from a small game log, opened from a file by headless
# Chromium at a chosen cycle, its screenshot must show the ball where the log puts it, and an
# agent's drawing of that cycle where its drawing log puts it unless the drawings are switched off.
#
#   replay_browser.sh REPLAY_TOOL
#
# Chromium comes from Debian's chromium package (scripts/install_deps.sh installs it); without it
# the test fails rather than pass unseen.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: replay_browser.sh REPLAY_TOOL" >&2; exit 2; }
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
here="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=browser.sh
. "$here/browser.sh"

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
# An agent's drawing log (the left team's view, y upwards): a circle in cycle 10, a line in
# cycle 0 that must not show in cycle 10, and commands the viewer cannot read.
cat >"$work/draw.log" <<'LOG'
 0: _2D_ LINE col=ff00ff (-50.00,30.00,50.00,-30.00) ;
 10: _2D_ CIRCLE col=ff00ff (20.00,-10.00,3.000000) ;
 10: _2D_ LINE col=ff00ff (1,2) ; CIRCLE col=zz (0,0,1) ;
not a drawing
LOG
"$tool" --draw "$work/draw.log" "$work/game.jsonl" "$work/replay.html" >/dev/null

shoot "$work/replay.html" cycle=10 cycle10.png
shoot "$work/replay.html" step=2 step2.png
shoot "$work/replay.html" 'cycle=10&draw=0' nodraw.png
[ -z "${REPLAY_SHOTS_DIR:-}" ] || cp "$work"/*.png "$REPLAY_SHOTS_DIR"/

# The ball is the only pure white on the canvas, the agent's drawing the only magenta.
shots="$here/screenshot.py"
python3 "$shots" at "$work/cycle10.png" ffffff -30.5 20.25 2 6
python3 "$shots" at "$work/step2.png" ffffff 41.2 -12.8 2 6
# The circle of radius 3 m around (20, 10) in the field's frame; nothing of cycle 0's line.
python3 "$shots" at "$work/cycle10.png" ff00ff 20 10 2 32
python3 "$shots" none "$work/nodraw.png" ff00ff
# The team name that tries to end the script block is shown as text.
dom "$work/replay.html" cycle=10 | grep -q 'id="info">Tarvilo 1 - 0 &lt;/script&gt;&lt;b&gt;Rival' ||
  { echo "FAIL: the team names are not shown as text" >&2; exit 1; }
echo "replay_browser: the ball and the drawing are where the logs say; the switch hides the drawing"
