#!/usr/bin/env bash
# A short match of 22 agents through scripts/match.sh, in synchronous mode with short halves: the
# match must run through both halves to time_over, every player must be given its number, no
# process may crash, the game log must hold every step and the summary, both teams must kick the
# ball and the ball must cross the half-way line in play.
#
#   match_e2e.sh SIM PLAYER REPLAY BUILD_DIR
#
# BUILD_DIR is the build these programs belong to, where match.sh finds the other tools it runs.
#
# It holds whether the players answer every (think) or leave at once: departed players are
# dropped by the simulator and silent ones cost at most the short synchronous time-out.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: match_e2e.sh SIM PLAYER REPLAY BUILD_DIR" >&2; exit 2; }
sim="$1" player="$2" replay="$3" bdir="$4"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
half=15                     # seconds of simulated time: 150 cycles a half
cycles=$((2 * half * 10))
out="$work/out.txt"
match="$work/match"
log="$match/game.jsonl"

fail() {
  echo "FAIL: $*" >&2
  echo "---- match.sh output" >&2
  cat "$out" >&2 || true
  echo "---- simulator errors" >&2
  head -n 40 "$match/sim.err" >&2 || true
  exit 1
}
# A command that fails on its own still says where, rather than ending the test in silence.
trap 'fail "line $LINENO: a command failed"' ERR

# A folder used before: what that match's players cost must not count for this one.
mkdir -p "$match"
echo "Tarvilo 1 cpu 99.000 s, peak memory 1 kB" >"$match/cost.txt"

status=0
timeout 150 bash "$root/scripts/match.sh" --no-build --build-dir "$bdir" --sim "$sim" \
  --player "$player" --replay "$replay" --out "$match" --half-time "$half" --synch-timeout 100 --keep-going --seed 1 \
  --sim-arg --param --sim-arg kick_off_wait=10 -- -l 1 >"$out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "match.sh ended with status $status"
grep -Eq '^Tarvilo [0-9]+ - [0-9]+ Rival$' "$out" || fail "no result line"
if grep -q 'crashed' "$out"; then fail "a player crashed"; fi
[ -s "$log" ] || fail "no game log"
if grep -q 'cpu 99.000 s' "$match/cost.txt"; then fail "cost.txt still holds the earlier match's costs"; fi
[ -s "$match/replay.html" ] || fail "no replay"

summary="$(tail -n 1 "$log")"
case "$summary" in
  *'"registered":[11,11]'*'"complete":true'*) ;;
  *) fail "summary: $summary" ;;
esac
case "$summary" in
  *"\"cycles\":$cycles,"*) ;;
  *) fail "the match should end at cycle $cycles: $summary" ;;
esac

# Every step is there, in order, each line whole; the play modes go through both halves.
head -n -1 "$log" | awk -v H=$((cycles / 2)) -v LAST="$cycles" '
  function fail(msg) { print "FAIL: line " NR ": " msg > "/dev/stderr"; bad = 1; exit 1 }
  {
    if ($0 !~ /^\{"step":[0-9]+,"cycle":[0-9]+,"mode":"[a-z_]+",.*\]\}$/) fail("not a whole step line")
    match($0, /"step":[0-9]+/); step = substr($0, RSTART + 7, RLENGTH - 7) + 0
    match($0, /"cycle":[0-9]+/); cycle = substr($0, RSTART + 8, RLENGTH - 8) + 0
    match($0, /"mode":"[a-z_]+"/); mode = substr($0, RSTART + 8, RLENGTH - 9)
    if (step != NR - 1) fail("step " step " where " NR - 1 " was due")
    if (cycle < last) fail("the clock went back")
    last = cycle
    if (phase == 0 && mode == "kick_off_l") phase = 1
    else if (phase == 1 && mode == "before_kick_off") { if (cycle != H) fail("half time at cycle " cycle); phase = 2 }
    else if (phase == 2 && mode == "kick_off_r") phase = 3
    else if (phase == 3 && mode == "time_over") { if (cycle != LAST) fail("time over at cycle " cycle); phase = 4 }
    if (phase < 4 && mode == "time_over") fail("time_over too early")
  }
  END { if (!bad && phase != 4) { print "FAIL: play modes reached phase " phase " of 4" > "/dev/stderr"; exit 1 } }
' || fail "game log"

# The first kick-off gave players 1 to 11 of each team the player types 0 to 10.
last="$(tail -n 2 "$log" | sed -n 1p)"
for side in l r; do
  for u in $(seq 1 11); do
    grep -Eq "\{\"side\":\"$side\",\"unum\":$u,(\"goalie\":true,)?\"type\":$((u - 1))," <<<"$last" ||
      fail "player $side $u should play type $((u - 1))"
  done
done

# Agents that run their main loop answer every (think): then all 22 must have played, and each
# must have logged its init answer (level 1 logs every received message). Agents that leave
# right after registering show only in the simulator's count of registered players, above.
playing=$(grep -oE '\{"side":"[lr]","unum":[0-9]+[^{}]*\(done\)' "$log" |
  grep -oE '^\{"side":"[lr]","unum":[0-9]+' | sort -u | wc -l || true)
if [ "$playing" -gt 0 ]; then
  [ "$playing" -eq 22 ] || fail "only $playing of 22 players sent (done)"
  answered=$(grep -l '(init [lr] ' "$match"/Tarvilo/*.log "$match"/Rival/*.log | wc -l)
  [ "$answered" -eq 22 ] || fail "only $answered of 22 players logged their init answer"
fi
# Football was played: both teams kicked the ball, and it crossed the half-way line in play.
stats="$match/summary.json"
[ -s "$stats" ] || fail "no summary with statistics"
kicks=$(grep -oE '"kicks":[0-9]+' "$stats" | grep -oE '[0-9]+' | tr '\n' ' ' || true)
for k in $kicks; do [ "$k" -gt 0 ] || fail "a team never kicked the ball (kicks: $kicks)"; done
[ "$(echo "$kicks" | wc -w)" -eq 2 ] || fail "no kick counts for both teams: $kicks"
head -n -1 "$log" | grep '"mode":"play_on"' | grep -oE '"ball":\{"x":-?[0-9.]+' |
  awk -F: '{ if ($3 < -1) l = 1; if ($3 > 1) r = 1 } END { exit !(l && r) }' ||
  fail "the ball never crossed the half-way line in play"
echo "match_e2e: $(grep -E '^Tarvilo [0-9]+ - [0-9]+ Rival$' "$out"), $(($(wc -l <"$log") - 1)) steps logged, $playing players answered (think), kicks $kicks"
