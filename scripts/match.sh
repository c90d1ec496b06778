#!/usr/bin/env bash
# Plays one whole match on the project's simulator: team Tarvilo against team Rival, eleven
# tarvilo_player processes each, in synchronous mode unless asked for real time. Builds what is
# missing first, shows the cycle and the score while it runs, prints the result and the paths of
# the game log and the replay, and stops every process it started when it ends or on Ctrl-C.
#
#   scripts/match.sh [options] [-- player options]
#
#   --half-time S      halves of S seconds of simulated time (default 300, the real length)
#   --real-time        run in real time (100 ms a cycle) instead of synchronous mode
#   --synch-timeout MS longest wait for a player's (done) in synchronous mode (default 1250)
#   --keep-going       never give up on players who stop answering (synchronous mode)
#   --penalties        a draw after normal time is settled by a penalty shoot-out
#   --seed N           seed of the simulator's random numbers
#   --out DIR          folder for the game log, the replay and all output
#                      (default logs/matches/<date-time>)
#   --sim-arg ARG      one more tarvilo_sim option (may be repeated), e.g. --sim-arg --no-noise
#   --no-build         use the programs as they are; do not configure or build
#   --draw NR          Tarvilo's player NR (Rival's: Rival:NR) writes a drawing log that the
#                      replay overlays (may be repeated); --draw-levels L picks its levels (1)
#   --sim FILE, --player FILE, --replay FILE   use these programs instead of the built ones
#   options after -- go to every player, e.g. -- -l 1..3
#
# Exit status: 0 when the match reached time_over, 1 when it did not, 2 for a usage error.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
half_time=""
real_time=0
synch_timeout=""
keep_going=0
penalties=0
seed=""
out=""
build=1
sim=""
player=""
replay=""
sim_args=()
draw_players=()
draw_levels="1"

usage() {
  sed -n '7,24p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
}
need_value() {
  if [ "$2" -lt 2 ]; then
    echo "match.sh: option $1 needs a value" >&2
    usage >&2
    exit 2
  fi
}
is_number() { [[ "$1" =~ ^[0-9]+$ ]]; }

while [ $# -gt 0 ]; do
  case "$1" in
    --half-time | --synch-timeout | --seed | --out | --sim-arg | --sim | --player | --replay | \
      --draw | --draw-levels)
      need_value "$1" $#
      case "$1" in
        --half-time) half_time="$2" ;;
        --synch-timeout) synch_timeout="$2" ;;
        --seed) seed="$2" ;;
        --out) out="$2" ;;
        --sim-arg) sim_args+=("$2") ;;
        --sim) sim="$2" ;;
        --player) player="$2" ;;
        --replay) replay="$2" ;;
        --draw) draw_players+=("$2") ;;
        --draw-levels) draw_levels="$2" ;;
      esac
      shift 2
      ;;
    --real-time) real_time=1; shift ;;
    --keep-going) keep_going=1; shift ;;
    --penalties) penalties=1; shift ;;
    --no-build) build=0; shift ;;
    -h | --help) usage; exit 0 ;;
    --) shift; break ;;
    *)
      echo "match.sh: unknown argument $1" >&2
      usage >&2
      exit 2
      ;;
  esac
done
player_args=("$@")
for pair in "half-time:$half_time" "synch-timeout:$synch_timeout" "seed:$seed"; do
  if [ -n "${pair#*:}" ] && ! is_number "${pair#*:}"; then
    echo "match.sh: --${pair%%:*} needs a whole number" >&2
    exit 2
  fi
done
if [ -n "$half_time" ] && [ "$half_time" -lt 1 ]; then
  echo "match.sh: --half-time needs at least 1 second" >&2
  exit 2
fi

# ---- build ----------------------------------------------------------------------------------
bdir="$root/build/release"
if [ "$build" -eq 1 ]; then
  if ! command -v cmake >/dev/null || ! command -v ninja >/dev/null || ! command -v g++ >/dev/null; then
    bash "$root/scripts/install_deps.sh"
  fi
  echo "Building the simulator, the player and the replay tool in $bdir"
  if [ ! -f "$bdir/build.ninja" ]; then
    cmake -S "$root" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$bdir" --target tarvilo_sim tarvilo_player tarvilo_replay >/dev/null
fi
[ -n "$sim" ] || sim="$bdir/sim/tarvilo_sim"
[ -n "$player" ] || player="$bdir/src/tarvilo_player"
[ -n "$replay" ] || replay="$bdir/tools/replay/tarvilo_replay"
for prog in "$sim" "$player"; do
  if [ ! -x "$prog" ]; then
    echo "match.sh: $prog is missing; build the project or leave out --no-build" >&2
    exit 1
  fi
done
abspath() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
sim="$(abspath "$sim")"
player="$(abspath "$player")"

[ -n "$out" ] || out="$root/logs/matches/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
game_log="$out/game.jsonl"
replay_html="$out/replay.html"

# ---- processes ------------------------------------------------------------------------------
sim_pid=""
player_pids=()
player_names=()

# Runs from the traps only.
# shellcheck disable=SC2317
stop_all() {
  for pid in "${player_pids[@]}" $sim_pid; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${player_pids[@]}" $sim_pid; do
    wait "$pid" 2>/dev/null || true
  done
  player_pids=()
  sim_pid=""
}
# shellcheck disable=SC2317
on_signal() {
  trap - INT TERM
  echo "Match interrupted: stopping the simulator and the players"
  stop_all
  exit 130
}
trap on_signal INT TERM
trap stop_all EXIT

opts=(--port 0 --bind 127.0.0.1 --game-log "$game_log" --exit-at-time-over --progress 100)
[ "$real_time" -eq 1 ] || opts+=(--synch)
[ -z "$half_time" ] || opts+=(--half-time "$half_time")
[ -z "$synch_timeout" ] || opts+=(--synch-timeout "$synch_timeout")
[ "$keep_going" -eq 0 ] || opts+=(--synch-max-missed 0)
[ "$penalties" -eq 0 ] || opts+=(--penalty-shoot-out)
[ -z "$seed" ] || opts+=(--seed "$seed")
opts+=("${sim_args[@]+"${sim_args[@]}"}")
"$sim" "${opts[@]}" >"$out/sim.out" 2>"$out/sim.err" &
sim_pid=$!

port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/^tarvilo_sim: player port \([0-9]*\).*/\1/p' "$out/sim.out")"
  [ -z "$port" ] || break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "match.sh: the simulator did not start (see $out/sim.err)" >&2
  cat "$out/sim.err" >&2
  exit 1
fi
echo "Simulator on 127.0.0.1:$port ($([ "$real_time" -eq 1 ] && echo real time || echo synchronous)); output in $out"

# The players run in data/, where they find the shipped formations and network.
draw_files=()
for team in Tarvilo Rival; do
  mkdir -p "$out/$team"
  for nr in 1 2 3 4 5 6 7 8 9 10 11; do
    draw_args=()
    for d in "${draw_players[@]+"${draw_players[@]}"}"; do
      if [ "$d" = "$team:$nr" ] || { [ "$team" = Tarvilo ] && [ "$d" = "$nr" ]; }; then
        draw_args=(-d "$draw_levels" -a "$out/$team/draw_$nr.log")
        draw_files+=(--draw "$out/$team/draw_$nr.log")
      fi
    done
    (cd "$root/data" && exec "$player" -n "$nr" -t "$team" -h 127.0.0.1 -p "$port" \
      -f "$root/data/formations.conf" "${draw_args[@]+"${draw_args[@]}"}" \
      "${player_args[@]+"${player_args[@]}"}") \
      >"$out/$team/player_$nr.log" 2>&1 &
    player_pids+=("$!")
    player_names+=("$team $nr")
  done
done

# Progress: the simulator prints "cycle T  Tarvilo N - M Rival  MODE" lines.
shown=0
show_progress() {
  local lines
  lines="$(grep -c '^cycle ' "$out/sim.out" || true)"
  if [ "$lines" -gt "$shown" ]; then
    grep '^cycle ' "$out/sim.out" | tail -n +"$((shown + 1))"
    shown="$lines"
  fi
}
while kill -0 "$sim_pid" 2>/dev/null; do
  show_progress
  sleep 0.5
done
sim_status=0
wait "$sim_pid" || sim_status=$?
sim_pid=""
show_progress

# Players that ended on their own must have ended well; the rest are stopped now.
sleep 1
crashed=0
for i in "${!player_pids[@]}"; do
  pid="${player_pids[$i]}"
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  else
    status=0
    wait "$pid" || status=$?
    if [ "$status" -ne 0 ]; then
      echo "Player ${player_names[$i]} crashed (exit status $status); see its log in $out"
      crashed=$((crashed + 1))
    fi
  fi
done
player_pids=()

if [ -x "$replay" ] && [ -s "$game_log" ]; then
  "$replay" "${draw_files[@]+"${draw_files[@]}"}" "$game_log" "$replay_html" >/dev/null ||
    echo "match.sh: the replay could not be made" >&2
fi

# The simulator's last words: the result line, then its JSON summary.
result="$(grep -v -e '^cycle ' -e '^{' -e '^tarvilo_sim:' "$out/sim.out" | tail -n 1 || true)"
summary="$(grep '^{' "$out/sim.out" | tail -n 1 || true)"
echo
[ -z "$result" ] || echo "$result"
[ -z "$summary" ] || echo "$summary"
echo "Game log: $game_log"
[ -f "$replay_html" ] && echo "Replay:   $replay_html"
[ "$crashed" -eq 0 ] || echo "$crashed player(s) crashed"
if [ "$sim_status" -ne 0 ]; then
  echo "The match did not complete (simulator exit status $sim_status; see $out/sim.err)" >&2
  exit 1
fi
exit 0
