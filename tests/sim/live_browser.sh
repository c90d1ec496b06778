#!/usr/bin/env bash
# The live page in a real browser: scripts/match.sh --live --synch plays a synchronous match and
# prints the page's address; headless Chromium opens it while the match runs and must see the cycle
# advance and, after a goal scored through the simulator's control port, the score change.
#
#   live_browser.sh SIM PLAYER REPLAY
#
# The live tool and the idle rival are taken from the build folder of SIM. Chromium comes from
# Debian's chromium package (scripts/install_deps.sh installs it); without it the test fails
# rather than pass unseen.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: live_browser.sh SIM PLAYER REPLAY" >&2; exit 2; }
sim="$1" player="$2" replay="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bdir="$(cd "$(dirname "$sim")/.." && pwd)"
work="$(mktemp -d)"
match_pid=""
cleanup() {
  # match.sh stops the simulator, the players and the live page on TERM.
  [ -z "$match_pid" ] || { kill "$match_pid" 2>/dev/null || true; wait "$match_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=browser.sh
. "$here/browser.sh"
out="$work/out.txt"
fail() {
  echo "FAIL: $*" >&2
  echo "---- match.sh output" >&2
  cat "$out" >&2 || true
  tail -n 20 "$work/match/live.err" "$work/profile/chromium.log" >&2 2>/dev/null || true
  exit 1
}

# Whole halves: the test ends the match once the page has shown what it must.
bash "$root/scripts/match.sh" --no-build --build-dir "$bdir" --sim "$sim" --player "$player" \
  --replay "$replay" --out "$work/match" --idle-rival --seed 1 --live --synch \
  --sim-arg --control-port --sim-arg 0 >"$out" 2>&1 &
match_pid=$!
url=""
for _ in $(seq 1 300); do
  url="$(sed -n 's/^Live: \(http:\/\/127\.0\.0\.1:[0-9]*\/\)$/\1/p' "$out")"
  [ -z "$url" ] || break
  kill -0 "$match_pid" 2>/dev/null || fail "match.sh ended before printing the live address"
  sleep 0.1
done
[ -n "$url" ] || fail "match.sh printed no live address"
control="$(sed -n 's/^tarvilo_sim: .*control port \([0-9]*\).*/\1/p' "$work/match/sim.out")"
[ -n "$control" ] || fail "no control port in the simulator's output"
mkdir -p "$work/profile"
timeout 150 python3 "$here/live_page.py" "$browser" "$url" "$control" "$work/profile" ||
  fail "the live page did not follow the match"
kill -0 "$match_pid" 2>/dev/null || fail "the match ended before the page was checked"
echo "live_browser: the live page followed the running match and its goal"
