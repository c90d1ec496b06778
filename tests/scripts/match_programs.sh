#!/usr/bin/env bash
# scripts/match.sh takes every program it runs from one build folder: given only some programs
# with --no-build, it finds the others in the build they lie in, or names the one that is missing.
# And a match that was played is never reported as failed because a player ended while its cost
# was read. What it prints is for people: the JSON summary goes to summary.json, named with the
# game log, and a summary of an earlier match in the same folder is not passed off as this one's.
# Watched live, the match plays in real time unless --synch is given. The build here is a
# stand-in: a simulator that ends once our 11 players have started, and players that open a
# socket and wait to be stopped; the rival does nothing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
b="$work/build"
mkdir -p "$b/sim" "$b/src" "$b/tools/replay" "$b/tools/match_stats" "$b/tools/idle_team" \
  "$b/tools/live" "$work/bin"
: >"$b/CMakeCache.txt"
cat >"$b/sim/tarvilo_sim" <<'STUB'
#!/usr/bin/env bash
echo "$*" >"$SIM_ARGS"
while [ $# -gt 1 ]; do [ "$1" != --game-log ] || log="$2"; shift; done
echo '{"step":0}' >"$log"
echo "tarvilo_sim: player port 9"
for _ in $(seq 1 600); do
  [ "$(wc -l <"$STARTED" 2>/dev/null || echo 0)" -lt 11 ] || break
  sleep 0.1
done
echo "Tarvilo 0 - 0 Rival"
STUB
cat >"$b/src/tarvilo_player" <<'STUB'
#!/usr/bin/env bash
exec 3<>/dev/udp/127.0.0.1/9
echo started >>"$STARTED"
exec sleep 120
STUB
printf '#!/bin/sh\necho "statistics of this build"\n[ "$STATS_JSON" = 0 ] || echo "{\\"stats\\":1}"\n' \
  >"$b/tools/match_stats/tarvilo_match_stats"
# shellcheck disable=SC2016 # written for the stand-in to expand
printf '#!/bin/sh\nfor page; do :; done\n: >"$page"\n' >"$b/tools/replay/tarvilo_replay"
printf '#!/bin/sh\nexec sleep 120\n' >"$b/tools/idle_team/tarvilo_idle_team"
printf '#!/bin/sh\necho "tarvilo_live: http://127.0.0.1:9/ serving"\nexec sleep 120\n' \
  >"$b/tools/live/tarvilo_live"
chmod +x "$b"/sim/* "$b"/src/* "$b"/tools/*/*
export STARTED="$work/started" SIM_ARGS="$work/sim_args" STATS_JSON=1

failures=0
fail() { echo "FAIL: $*" >&2; cat "$work/out.txt" >&2 || true; failures=$((failures + 1)); }
match() {  # match NAME [options]: status in $status, output in $work/out.txt
  local name="$1"
  shift
  : >"$STARTED"
  status=0
  timeout 120 bash "$root/scripts/match.sh" --no-build --rival-cmd 'exec sleep 120' \
    --out "$work/$name" "$@" \
    >"$work/out.txt" 2>&1 || status=$?
}

# Only the simulator and the player named: the statistics come from their build.
match beside --sim "$b/sim/tarvilo_sim" --player "$b/src/tarvilo_player"
[ "$status" -eq 0 ] || fail "match.sh ended with status $status"
grep -qx "statistics of this build" "$work/out.txt" || fail "the statistics are not this build's"
[ "$(wc -l <"$work/beside/cost.txt")" -eq 11 ] || fail "not the cost of all 11 players"
if grep -q '^{' "$work/out.txt"; then fail "JSON was printed to the terminal"; fi
[ "$(cat "$work/beside/summary.json")" = '{"stats":1}' ] || fail "summary.json does not hold the summary"
grep -qxF "Summary:  $work/beside/summary.json" "$work/out.txt" || fail "the summary's path is not printed"

# A folder used before, by a match that left a summary: this match makes none, so none is named.
mkdir -p "$work/again"
echo '{"score":[9,0]}' >"$work/again/summary.json"
STATS_JSON=0 match again --sim "$b/sim/tarvilo_sim" --player "$b/src/tarvilo_player"
[ "$status" -eq 0 ] || fail "match.sh ended with status $status"
[ ! -e "$work/again/summary.json" ] || fail "the earlier match's summary.json is still there"
if grep -q '^Summary:' "$work/out.txt"; then fail "a summary is named though this match made none"; fi

# The pace: synchronous by default, real time when watched live, synchronous live with --synch.
for c in ":--synch" "--live:" "--live --synch:--synch" "--real-time:"; do
  opts="${c%%:*}" want="${c#*:}"
  # shellcheck disable=SC2086 # the options are words
  match pace --sim "$b/sim/tarvilo_sim" --player "$b/src/tarvilo_player" $opts
  [ "$status" -eq 0 ] || fail "match.sh $opts ended with status $status"
  if [ -n "$want" ]; then
    grep -qE -- '(^| )--synch( |$)' "$SIM_ARGS" || fail "match.sh $opts did not run the simulator synchronously"
  elif grep -qE -- '(^| )--synch( |$)' "$SIM_ARGS"; then
    fail "match.sh $opts did not run the simulator in real time"
  fi
done

# A program of the build is missing: match.sh says which, before it starts anything.
mv "$b/tools/match_stats/tarvilo_match_stats" "$work/stats"
match missing --sim "$b/sim/tarvilo_sim" --player "$b/src/tarvilo_player"
[ "$status" -eq 1 ] || fail "a missing statistics tool ended match.sh with status $status"
grep -q "$b/tools/match_stats/tarvilo_match_stats is missing" "$work/out.txt" ||
  fail "the missing statistics tool is not named"
[ ! -s "$STARTED" ] || fail "players were started without the statistics tool"
mv "$work/stats" "$b/tools/match_stats/tarvilo_match_stats"

# A player ends while its cost is read: between the launcher's reads of /proc. The stand-in sed
# stops the player whose status it is asked for, once, and reads only when the process is gone.
real_sed="$(command -v sed)"
cat >"$work/bin/sed" <<STUB
#!/usr/bin/env bash
for a in "\$@"; do
  if [[ "\$a" =~ ^/proc/([0-9]+)/status\$ ]] && mkdir "$work/stopped" 2>/dev/null; then
    pid="\${BASH_REMATCH[1]}"
    echo "\$pid" >"$work/stopped/pid"
    kill "\$pid"
    for _ in \$(seq 1 100); do [ -e "/proc/\$pid" ] || break; sleep 0.05; done
  fi
done
exec "$real_sed" "\$@"
STUB
chmod +x "$work/bin/sed"
PATH="$work/bin:$PATH" match ended --build-dir "$b" --sim "$b/sim/tarvilo_sim" \
  --player "$b/src/tarvilo_player"
[ -s "$work/stopped/pid" ] || fail "no player was stopped while its cost was read"
[ "$status" -eq 0 ] || fail "a player that ended while its cost was read failed the match (status $status)"
[ "$(wc -l <"$work/ended/cost.txt")" -eq 10 ] || fail "the cost of the other 10 players is not all there"

[ "$failures" -eq 0 ] || exit 1
echo "match_programs: the programs come from one build, a missing one is named, a player ending while its cost is read is no failure, the summary goes to its file, the pace follows --live and --synch"
