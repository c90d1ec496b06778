#!/usr/bin/env bash
# A short synchronous match of 22 agents on a link that loses one datagram in ten, either way:
# the match must run to time_over, and every agent must keep answering (a command or at least its
# (done)) and send commands (not only (done)) in at least 90 % of the cycles whose body sense and
# think reached it.
#
#   lossy_link.sh SIM PLAYER BUILD_DIR
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: lossy_link.sh SIM PLAYER BUILD_DIR" >&2; exit 2; }
sim="$1" player="$2" bdir="$3"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/out.txt"
match="$work/match"

fail() {
  echo "FAIL: $*" >&2
  echo "---- match.sh output" >&2
  cat "$out" >&2 || true
  echo "---- simulator errors" >&2
  head -n 40 "$match/sim.err" >&2 || true
  exit 1
}

status=0
timeout 150 bash "$root/scripts/match.sh" --no-build --build-dir "$bdir" --sim "$sim" \
  --player "$player" --out "$match" \
  --half-time 5 --seed 3 --sim-arg --drop --sim-arg 0.1 --sim-arg --param --sim-arg kick_off_wait=10 \
  >"$out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "match.sh ended with status $status: the match did not reach time_over"
if grep -q 'crashed' "$out"; then fail "a player crashed"; fi
summary="$(tail -n 1 "$match/game.jsonl")"
case "$summary" in
  *'"registered":[11,11]'*'"complete":true'*) ;;
  *) fail "summary: $summary" ;;
esac

# One line per player: side unum informed answered acted late lost_to lost_from.
grep -o '{"side":"[lr]","unum":[0-9]*,"informed":[0-9]*,"answered":[0-9]*,"acted":[0-9]*,"late":[0-9]*,"lost_to":[0-9]*,"lost_from":[0-9]*}' \
  <<<"$summary" | sed -e 's/"[a-z_]*"://g' -e 's/[{}"]//g' -e 's/,/ /g' >"$work/players.txt"
[ "$(wc -l <"$work/players.txt")" -eq 22 ] || fail "the summary should hold 22 players: $summary"

report="$(awk '
  { side[NR] = $1; unum[NR] = $2; informed[NR] = $3; answered[NR] = $4; acted[NR] = $5
    lostTo += $7; lostFrom += $8 }
  END {
    if (lostTo == 0 || lostFrom == 0) { print "FAIL nothing was lost on the link"; exit }
    for (i = 1; i <= NR; ++i) {
      if (informed[i] < 20 || answered[i] < 0.9 * informed[i]) {
        printf "FAIL player %s %d answered in %d of the %d cycles it could\n", side[i], unum[i], answered[i], informed[i]
        exit
      }
      if (acted[i] < 0.9 * informed[i]) {
        printf "FAIL player %s %d sent commands in %d of the %d cycles it could\n", side[i], unum[i], acted[i], informed[i]
        exit
      }
      share = 100.0 * acted[i] / informed[i]
      if (i == 1 || share < worst) { worst = share; who = side[i] " " unum[i] }
    }
    printf "lossy_link: %d datagrams to the players and %d from them lost; the agent with the fewest commands, %s, sent some in %.1f%% of the cycles it could\n", lostTo, lostFrom, who, worst
  }' "$work/players.txt")"
case "$report" in
  FAIL*) fail "${report#FAIL }" ;;
esac
echo "$report"
