#!/usr/bin/env bash
# Checks on a game log that the agents keep one record per real opponent: every agent writes what
# it believes after each visual message (text-log level 465), and tarvilo_identification_report
# compares that with the simulator's game log (the figure: believed opponents, seen within the
# last 5 cycles, within 3 m of a real one, one record per opponent).
#
#   scripts/identification_check.sh [options]
#
#   --cycles N     length of the walking run in cycles (default 6000, a whole match)
#   --seed N       seed of the walking paths and of the simulator (default 1)
#   --match        play a whole match with scripts/match.sh instead of the walking run (for a
#                  team that plays; --cycles and --seed do not apply)
#   --match-arg A  one more scripts/match.sh option, e.g. --match-arg --half-time --match-arg 30
#   --out DIR      folder for the game log, the agents' logs and the report
#                  (default logs/identification/<date-time>)
#   --no-build     use build/release as it is
#   -h, --help     this text
#
# The walking run: all 22 players walk round circles in the middle of the field, the teams
# mingling, body along the way, set by a simulator scenario; the agents themselves stand and look
# where they are turned.
# Exit status: 0 when at least 90 % of the records are right, 1 when fewer are, 2 on errors.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cycles=6000
seed=1
match=0
match_args=()
out=""
build=1

while [ $# -gt 0 ]; do
  case "$1" in
    --cycles | --seed | --out | --match-arg)
      if [ $# -lt 2 ]; then
        echo "identification_check.sh: $1 needs a value" >&2
        exit 2
      fi
      case "$1" in
        --cycles) cycles="$2" ;;
        --seed) seed="$2" ;;
        --out) out="$2" ;;
        --match-arg) match_args+=("$2") ;;
      esac
      shift 2
      ;;
    --match) match=1; shift ;;
    --no-build) build=0; shift ;;
    -h | --help) sed -n '2,/^[^#]/{/^#/p}' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "identification_check.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ "$cycles" =~ ^[0-9]+$ ]] && [ "$cycles" -gt 0 ] || { echo "identification_check.sh: --cycles needs a positive number" >&2; exit 2; }
[[ "$seed" =~ ^[0-9]+$ ]] || { echo "identification_check.sh: --seed needs a number" >&2; exit 2; }

bin="$root/build/release"
if [ "$build" -eq 1 ]; then
  bash "$root/scripts/install_deps.sh"
  cmake -S "$root" -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  # With the replay and statistics tools, which a match played through match.sh runs too.
  cmake --build "$bin" --target tarvilo_sim tarvilo_player tarvilo_identification_report \
    tarvilo_replay tarvilo_match_stats >/dev/null
fi
report="$bin/tools/identification_report/tarvilo_identification_report"
[ -n "$out" ] || out="$root/logs/identification/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

if [ "$match" -eq 1 ]; then
  "$root/scripts/match.sh" --no-build --build-dir "$bin" --out "$out" ${match_args[@]+"${match_args[@]}"} -- -l 465
  "$report" report "$out/game.jsonl" "$out"/*/player_*.log | tee "$out/report.txt"
  exit "${PIPESTATUS[0]}"
fi

pids=()
sim_pid=""
cleanup() {
  for pid in ${pids[@]+"${pids[@]}"}; do kill "$pid" 2>/dev/null || true; done
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 2' INT TERM

"$report" scenario "$cycles" "$seed" >"$out/scenario.txt"
# Halves longer than the run: the walk never stops for a half-time kick-off.
"$bin/sim/tarvilo_sim" --synch --port 0 --bind 127.0.0.1 --seed "$seed" --synch-max-missed 0 \
  --half-time $((cycles / 10 + 60)) --scenario "$out/scenario.txt" --game-log "$out/game.jsonl" \
  >"$out/sim.out" 2>"$out/sim.err" &
sim_pid=$!
port=""
for _ in $(seq 100); do
  port="$(sed -n 's/^tarvilo_sim: player port \([0-9]*\).*/\1/p' "$out/sim.out")"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "identification_check.sh: the simulator did not start" >&2; exit 2; }

for team in Tarvilo Rival; do
  for n in $(seq 11); do
    (cd "$root/data" && exec "$bin/src/tarvilo_player" -n "$n" -t "$team" -h 127.0.0.1 -p "$port" \
      -l 465 -o "$out/${team}_$n.log" >"$out/${team}_$n.out" 2>&1) &
    pids+=($!)
  done
done

echo "walking run of $cycles cycles on port $port, files in $out"
last=-1
while kill -0 "$sim_pid" 2>/dev/null; do
  last="$(tail -c 4000 "$out/game.jsonl" 2>/dev/null | grep -o '"cycle":[0-9]*' | tail -n 1 | cut -d: -f2 || true)"
  [ -n "$last" ] && [ "$last" -ge "$cycles" ] && break
  sleep 1
done
[ -n "$last" ] && [ "$last" -ge "$cycles" ] || { echo "identification_check.sh: the run stopped at cycle ${last:-?}" >&2; exit 2; }
cleanup
pids=()
sim_pid=""

status=0
"$report" report "$out/game.jsonl" "$out"/Tarvilo_*.log "$out"/Rival_*.log | tee "$out/report.txt" || status=$?
exit "$status"
