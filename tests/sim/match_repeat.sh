#!/usr/bin/env bash
# A seeded synchronous match of our own teams, played twice through scripts/match.sh: the two game
# logs must be the same byte for byte, noise and player types included, however the 22 processes
# happened to register and answer; only the start-up commands on the first line may differ.
#
#   match_repeat.sh SIM PLAYER REPLAY BUILD_DIR
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: match_repeat.sh SIM PLAYER REPLAY BUILD_DIR" >&2; exit 2; }
sim="$1" player="$2" replay="$3" bdir="$4"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for run in 1 2; do
  # A (done) missed in the wait would move a command into the next cycle: the wait is long.
  if ! timeout 150 bash "$root/scripts/match.sh" --no-build --build-dir "$bdir" --sim "$sim" \
    --player "$player" --replay "$replay" --out "$work/match_$run" --half-time 6 --seed 5 \
    --synch-timeout 5000 --sim-arg --param --sim-arg kick_off_wait=10 >"$work/out_$run.txt" 2>&1; then
    echo "FAIL: match $run did not play to the end" >&2
    cat "$work/out_$run.txt" >&2
    exit 1
  fi
done
log1="$work/match_1/game.jsonl" log2="$work/match_2/game.jsonl"
[ -s "$log1" ] && [ -s "$log2" ] || { echo "FAIL: no game log" >&2; exit 1; }
# The first line's commands are the players' start-up chatter ((clang), (done)), sent as each
# registers: whether they reach the simulator before its first step depends on how fast the 22
# processes start, and they move nothing. Everything else must be the same.
startup_blind() {
  python3 -c '
import json, sys
lines = open(sys.argv[1]).read().split("\n")
first = json.loads(lines[0])
for p in first.get("players", []):
    p["cmds"] = []
sys.stdout.write("\n".join([json.dumps(first, sort_keys=True)] + lines[1:]))
' "$1"
}
startup_blind "$log1" >"$work/blind_1"
startup_blind "$log2" >"$work/blind_2"
if ! cmp -s "$work/blind_1" "$work/blind_2"; then
  echo "FAIL: the two matches part at:" >&2
  cmp "$work/blind_1" "$work/blind_2" >&2 || true
  diff <(tr ',' '\n' <"$work/blind_1") <(tr ',' '\n' <"$work/blind_2") | head -n 10 >&2 || true
  exit 1
fi
echo "the same $(wc -l <"$log1") game-log lines twice"
