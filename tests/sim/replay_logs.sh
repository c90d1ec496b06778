#!/usr/bin/env bash
# The replay of the real server's game log, of a log cut in the middle of a line, and of a whole
# match, in headless Chromium:
#  - the recorded match (version 6) at cycle 150 shows the ball where the log says, within a
#    pixel, with the team names and the score, and 0 - 1 after the goal of cycle 190;
#  - the same log cut inside line 174 (cycle 150) shows everything up to cycle 149 and names the
#    line;
#  - a whole match of 6600 steps, every player moving and every value at full precision (the
#    largest page a match can make), stays under 5 MB and opens at its last step.
#
#   replay_logs.sh REPLAY_TOOL FIXTURES_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: replay_logs.sh REPLAY_TOOL FIXTURES_DIR" >&2; exit 2; }
tool="$1"
rcg="$2/server-v11/match.rcg"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
here="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=browser.sh
. "$here/browser.sh"
shots="$here/screenshot.py"
fail() { echo "FAIL: $*" >&2; exit 1; }
# The text of one element in a page's text as dom gave it.
text_of() {  # text_of DOM_FILE ID
  sed -n "s/.*id=\"$2\">\([^<]*\)<.*/\1/p" "$1" | head -n 1
}
# The ball's position in the first show line of a cycle.
ball_at() { grep -m 1 "^(show $2 " "$1" | sed 's/^(show [0-9]* ((b) \([^ ]*\) \([^ ]*\) .*/\1 \2/'; }

# ---- the recorded match
"$tool" "$rcg" "$work/rcg.html" >"$work/tool.out" || fail "the replay of the recorded log failed"
shoot "$work/rcg.html" cycle=150 rcg150.png
read -r bx by <<<"$(ball_at "$rcg" 150)"
python3 "$shots" at "$work/rcg150.png" ffffff "$bx" "$by" 1 6
dom "$work/rcg.html" cycle=150 >"$work/rcg150.dom"
info="$(text_of "$work/rcg150.dom" info)"
case "$info" in "Tarvilo 0 - 0 Rival    cycle 150    play_on    step "*) ;; *) fail "cycle 150 shows: $info" ;; esac
dom "$work/rcg.html" cycle=191 >"$work/rcg191.dom"
info="$(text_of "$work/rcg191.dom" info)"
case "$info" in "Tarvilo 0 - 1 Rival    cycle 191    "*) ;; *) fail "cycle 191 shows: $info" ;; esac
[ -z "$(text_of "$work/rcg191.dom" note)" ] || fail "the whole log is reported as not read whole"

# ---- cut in the middle of line 174
{ head -n 173 "$rcg"; sed -n 174p "$rcg" | head -c 700; } >"$work/cut.rcg"
"$tool" "$work/cut.rcg" "$work/cut.html" >/dev/null 2>"$work/cut.err" || fail "the replay of the cut log failed"
grep -q 'line 174: cut short' "$work/cut.err" || fail "the tool does not name the line: $(cat "$work/cut.err")"
dom "$work/cut.html" cycle=200 >"$work/cut.dom"
note="$(text_of "$work/cut.dom" note)"
case "$note" in *"line 174: cut short: (show 150 "*) ;; *) fail "the page's note: $note" ;; esac
info="$(text_of "$work/cut.dom" info)"
case "$info" in "Tarvilo 0 - 0 Rival    cycle 149    play_on    step "*) ;; *) fail "the last step shown: $info" ;; esac
shoot "$work/cut.html" cycle=149 cut149.png
read -r bx by <<<"$(ball_at "$rcg" 149)"
python3 "$shots" at "$work/cut149.png" ffffff "$bx" "$by" 1 6

# ---- a whole match at full precision
python3 - "$work/full.jsonl" <<'PY'
import random, sys
random.seed(1)
steps, cycle = 6600, 0
with open(sys.argv[1], 'w') as out:
    for step in range(steps):
        if step % 11:  # about one step in eleven is stopped time
            cycle += 1
        players = []
        for side in 'lr':
            for unum in range(1, 12):
                players.append(
                    '{"side":"%s","unum":%d%s,"type":%d,"x":%.2f,"y":%.2f,"vx":%.3f,"vy":%.3f,"body":%.1f,'
                    '"neck":%.1f,"stamina":%.1f,"cmds":["(dash %d)","(turn_neck %d)"]}' % (
                        side, unum, ',"goalie":true' if unum == 1 else '', (unum * 7 + (side == 'r')) % 18,
                        random.uniform(-52.5, 52.5), random.uniform(-34, 34), random.uniform(-1, 1),
                        random.uniform(-1, 1), random.uniform(-180, 180), random.uniform(-90, 90),
                        random.uniform(0, 8000), random.randrange(100), random.randrange(-90, 90)))
        out.write('{"step":%d,"cycle":%d,"mode":"play_on","score":[%d,%d],"ball":{"x":%.3f,"y":%.3f,'
                  '"vx":%.3f,"vy":%.3f},"players":[%s]}\n' % (
                      step, cycle, step // 1000, step // 1500, random.uniform(-52.5, 52.5),
                      random.uniform(-34, 34), random.uniform(-3, 3), random.uniform(-3, 3), ','.join(players)))
    out.write('{"result":"Tarvilo 6 - 4 Rival","left":"Tarvilo","right":"Rival","score":[6,4],"cycles":%d,'
              '"complete":true}\n' % cycle)
PY
"$tool" "$work/full.jsonl" "$work/full.html" >/dev/null || fail "the replay of the whole match failed"
size=$(stat -c %s "$work/full.html")
[ "$size" -lt 5000000 ] || fail "the whole match's page has $size bytes"
dom "$work/full.html" step=6599 >"$work/full.dom"
info="$(text_of "$work/full.dom" info)"
case "$info" in "Tarvilo 6 - 4 Rival    cycle 6000    play_on    step 6599 of 6599") ;; *) fail "the last step: $info" ;; esac
echo "replay_logs: the real server's log, a cut log and a whole match ($size bytes) show as they should"
