#!/usr/bin/env bash
# Plays one whole match on the project's simulator: team Tarvilo against team Rival, eleven
# tarvilo_player processes each, in synchronous mode unless asked for real time (or watched live).
# Builds what is missing first, shows the cycle and the score while it runs, prints the result and
# the statistics, and the paths of the game log, the replay and the JSON summary, and stops every
# process it started when it ends or on Ctrl-C.
#
#   scripts/match.sh [options] [-- player options]
#
#   --half-time S      halves of S seconds of simulated time (default 300, the real length)
#   --real-time        run in real time (100 ms a cycle) instead of synchronous mode
#   --synch            run in synchronous mode (as fast as the agents play) even with --live
#   --synch-timeout MS longest wait for a player's (done) in synchronous mode (default 1250)
#   --keep-going       never give up on players who stop answering (synchronous mode)
#   --penalties        a draw after normal time is settled by a penalty shoot-out
#   --seed N           seed of the simulator's random numbers; a synchronous match of our own
#                      teams with the same seed plays the same way again
#   --out DIR          folder for the game log, the replay and all output
#                      (default logs/matches/<date-time>)
#   --sim-arg ARG      one more tarvilo_sim option (may be repeated), e.g. --sim-arg --no-noise
#   --rival-cmd 'CMD'  start the rival team with CMD instead of eleven of our players; {host},
#                      {port} and {team} in CMD are filled in (e.g. another team's start script)
#   --idle-rival       the rival is eleven players that stand in a 4-4-2 and never act
#   --rival-team NAME  the rival's team name (default Rival)
#   --formations FILE  Tarvilo's formations file (default data/formations.conf)
#   --rival-formations FILE  the formations file of the rival when it is our own team (default
#                      the same as Tarvilo's), e.g. to play two versions of the data against
#                      each other
#   --tactics FILE     Tarvilo's tactics file (tarvilo_player -T; default: the built-in values)
#   --rival-tactics FILE  the rival's tactics when it is our own team (default: the built-in
#                      values, whatever --tactics says), e.g. data/tactics/default.conf
#   --swap-sides       the rival registers first and plays from the left
#   --server HOST:PORT play on a running version-11 server instead of the built-in simulator; the
#                      players end when it falls silent; no game log or replay is made here
#   --rcg FILE         with --server: the replay is made from that server's game log FILE
#   --live             show the match in a browser as it is played: prints a local address
#                      (http://127.0.0.1:P/) of a page fed by a monitor of the server; the
#                      built-in simulator then runs in real time unless --synch is given
#   --wait-players     after the match, let our players end by themselves (they do once the
#                      server has been silent for their time-out, 9 s) instead of stopping them,
#                      so that what runs at their exit (a sanitizer's leak check) runs too
#   --no-build         use the programs as they are; do not configure or build
#   --build-dir DIR    take the programs from the build folder DIR (default build/release), e.g.
#                      a sanitizer build; DIR is configured as a release build when it is new
#   --draw NR          our player NR of Tarvilo (TEAM:NR for another of our teams) writes a
#                      drawing log that the replay overlays (may be repeated)
#   --draw-levels L    the drawing levels of those players (default 1)
#   --sim FILE, --player FILE, --replay FILE   use these programs instead of the built ones
#   -h, --help         this text
#   options after -- go to every one of our players, e.g. -- -l 1..3
#
# The match folder holds game.jsonl (the game log), replay.html, summary.json (the result, the
# statistics and each player's timing as one JSON object), cost.txt, sim.out, sim.err and each
# player's log.
# Exit status: 0 when the match reached time_over (with --server: when every player of ours
# ended well), 1 when it did not, 2 for a usage error.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
half_time=""
real_time=0
synch=0
synch_timeout=""
keep_going=0
penalties=0
seed=""
out=""
build=1
bdir=""
wait_players=0
sim=""
player=""
replay=""
sim_args=()
rival_cmd=""
idle_rival=0
rival_team="Rival"
swap_sides=0
server=""
draw_players=()
draw_levels="1"
draw_files=()
rcg=""
live=0
formations=""
rival_formations=""
tactics=""
rival_tactics=""

usage() {
  sed -n '8,/^[^#]/{/^#/p}' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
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
      --rival-cmd | --rival-team | --server | --draw | --draw-levels | --rcg | --build-dir | \
      --formations | --rival-formations | --tactics | --rival-tactics)
      need_value "$1" $#
      case "$1" in
        --rival-cmd) rival_cmd="$2" ;;
        --rival-team) rival_team="$2" ;;
        --server) server="$2" ;;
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
        --rcg) rcg="$2" ;;
        --build-dir) bdir="$2" ;;
        --formations) formations="$2" ;;
        --rival-formations) rival_formations="$2" ;;
        --tactics) tactics="$2" ;;
        --rival-tactics) rival_tactics="$2" ;;
      esac
      shift 2
      ;;
    --real-time) real_time=1; shift ;;
    --synch) synch=1; shift ;;
    --keep-going) keep_going=1; shift ;;
    --penalties) penalties=1; shift ;;
    --idle-rival) idle_rival=1; shift ;;
    --swap-sides) swap_sides=1; shift ;;
    --no-build) build=0; shift ;;
    --wait-players) wait_players=1; shift ;;
    --live) live=1; shift ;;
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
if [ "$real_time" -eq 1 ] && [ "$synch" -eq 1 ]; then
  echo "match.sh: give either --real-time or --synch" >&2
  exit 2
fi
# A person watching live expects the real pace; --synch keeps a watched match fast.
[ "$live" -eq 0 ] || [ "$synch" -eq 1 ] || real_time=1
if [ -n "$rival_cmd" ] && [ "$idle_rival" -eq 1 ]; then
  echo "match.sh: give either --rival-cmd or --idle-rival" >&2
  exit 2
fi
if ! [[ "$rival_team" =~ ^[A-Za-z0-9_-]{1,63}$ ]] || [ "$rival_team" = Tarvilo ]; then
  echo "match.sh: --rival-team needs 1 to 63 letters, digits, - or _, other than Tarvilo" >&2
  exit 2
fi
server_host=""
server_port=""
if [ -n "$rcg" ] && [ -z "$server" ]; then
  echo "match.sh: --rcg names the game log of the server given with --server" >&2
  exit 2
fi
if [ -n "$server" ]; then
  server_host="${server%:*}"
  server_port="${server##*:}"
  if [ -z "$server_host" ] || [ "$server_host" = "$server" ] || ! is_number "$server_port" ||
    [ "$server_port" -lt 1 ] || [ "$server_port" -gt 65535 ]; then
    echo "match.sh: --server needs HOST:PORT with a port from 1 to 65535" >&2
    exit 2
  fi
fi

# ---- build ----------------------------------------------------------------------------------
# Programs given one by one without a build folder: the others come from the build they lie in.
build_dir_of() {
  local dir
  dir="$(cd "$(dirname "$1")" 2>/dev/null && pwd)" || return 0
  while [ "$dir" != / ]; do
    [ ! -f "$dir/CMakeCache.txt" ] || { echo "$dir"; return 0; }
    dir="$(dirname "$dir")"
  done
}
if [ -z "$bdir" ] && [ "$build" -eq 0 ]; then
  for prog in "$sim" "$player" "$replay"; do
    [ -z "$prog" ] || bdir="$(build_dir_of "$prog")"
    [ -z "$bdir" ] || break
  done
fi
[ -n "$bdir" ] || bdir="$root/build/release"
if [ "$build" -eq 1 ]; then
  bash "$root/scripts/install_deps.sh"
  echo "Building the simulator, the player and the replay tool in $bdir"
  mkdir -p "$bdir"
  if [ ! -f "$bdir/build.ninja" ]; then
    cmake -S "$root" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$bdir" --target tarvilo_sim tarvilo_player tarvilo_replay tarvilo_match_stats \
    tarvilo_idle_team tarvilo_live >/dev/null
fi
[ ! -d "$bdir" ] || bdir="$(cd "$bdir" && pwd)"
[ -n "$sim" ] || sim="$bdir/sim/tarvilo_sim"
[ -n "$player" ] || player="$bdir/src/tarvilo_player"
[ -n "$replay" ] || replay="$bdir/tools/replay/tarvilo_replay"
stats_tool="$bdir/tools/match_stats/tarvilo_match_stats"
idle_team="$bdir/tools/idle_team/tarvilo_idle_team"
live_tool="$bdir/tools/live/tarvilo_live"
# Every program this match runs, so that a missing one is named before anything starts.
needed=("$player")
[ -n "$server" ] || needed+=("$sim" "$stats_tool")
[ -n "$server" ] && [ -z "$rcg" ] || needed+=("$replay")
[ "$idle_rival" -eq 0 ] || needed+=("$idle_team")
[ "$live" -eq 0 ] || needed+=("$live_tool")
for prog in "${needed[@]}"; do
  if [ ! -x "$prog" ]; then
    echo "match.sh: $prog is missing; build the project, leave out --no-build or name the build" \
      "folder with --build-dir" >&2
    exit 1
  fi
done
[ "$idle_rival" -eq 0 ] || rival_cmd="'$idle_team' --host {host} --port {port} --team {team}"
abspath() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
[ -n "$server" ] || sim="$(abspath "$sim")"
player="$(abspath "$player")"
# The players run in data/: the files are named by absolute paths.
[ -n "$formations" ] || formations="$root/data/formations.conf"
[ -n "$rival_formations" ] || rival_formations="$formations"
for f in "$formations" "$rival_formations"; do
  if [ ! -r "$f" ]; then
    echo "match.sh: cannot read the formations file $f" >&2
    exit 2
  fi
done
formations="$(abspath "$formations")"
# A tactics file the player refuses (a value out of bounds, an unknown key) stops the match here,
# with the player's line saying why, before any team starts.
for f in "$tactics" "$rival_tactics"; do
  [ -n "$f" ] || continue
  if [ ! -r "$f" ] || [ -d "$f" ] ||
    ! (f="$(abspath "$f")" && cd "$root/data" && "$player" -T "$f" -he x >/dev/null); then
    echo "match.sh: cannot use the tactics file $f" >&2
    exit 2
  fi
done
[ -z "$tactics" ] || tactics="$(abspath "$tactics")"
[ -z "$rival_tactics" ] || rival_tactics="$(abspath "$rival_tactics")"
rival_formations="$(abspath "$rival_formations")"

[ -n "$out" ] || out="$root/logs/matches/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
# The players' costs are added one by one at the end: a match played again into the same folder
# must not sum up the costs of the one before.
: >"$out/cost.txt"
game_log="$out/game.jsonl"
replay_html="$out/replay.html"
summary_json="$out/summary.json"
# Nor may an earlier match's summary or replay be taken for this one's when this one makes none.
rm -f "$summary_json" "$replay_html"

# ---- processes ------------------------------------------------------------------------------
sim_pid=""
rival_pid=""
live_pid=""
player_pids=()
player_names=()

# Runs from the traps only.
# shellcheck disable=SC2317
stop_all() {
  for pid in "${player_pids[@]}" $sim_pid $live_pid; do
    kill "$pid" 2>/dev/null || true
  done
  # The rival runs in a process group of its own: end all of it.
  [ -z "$rival_pid" ] || kill -- "-$rival_pid" 2>/dev/null || true
  for pid in "${player_pids[@]}" $sim_pid $rival_pid $live_pid; do
    wait "$pid" 2>/dev/null || true
  done
  player_pids=()
  sim_pid=""
  rival_pid=""
  live_pid=""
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

# What the sed script takes from a program's output file once the program has printed it: up to
# 10 s while the program runs (it may not have created the file yet); empty when it never does.
await_value() {  # await_value PID FILE SED_SCRIPT
  local value="" _
  for _ in $(seq 1 100); do
    value="$(sed -n "$3" "$2" 2>/dev/null || true)"
    [ -z "$value" ] || break
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  echo "$value"
}

if [ -n "$server" ]; then
  host="$server_host"
  port="$server_port"
  echo "Playing on the server at $host:$port; output in $out"
else
  opts=(--port 0 --bind 127.0.0.1 --game-log "$game_log" --exit-at-time-over --progress 100)
  [ "$real_time" -eq 1 ] || opts+=(--synch)
  [ -z "$half_time" ] || opts+=(--half-time "$half_time")
  [ -z "$synch_timeout" ] || opts+=(--synch-timeout "$synch_timeout")
  [ "$keep_going" -eq 0 ] || opts+=(--synch-max-missed 0)
  [ "$penalties" -eq 0 ] || opts+=(--penalty-shoot-out)
  [ -z "$seed" ] || opts+=(--seed "$seed")
  # A seeded synchronous match of our own teams plays the same way again: the clock starts once
  # all 22 have registered, whenever each of them happened to.
  [ -z "$seed" ] || [ "$real_time" -eq 1 ] || [ -n "$rival_cmd" ] || opts+=(--full-teams-first)
  opts+=("${sim_args[@]+"${sim_args[@]}"}")
  "$sim" "${opts[@]}" >"$out/sim.out" 2>"$out/sim.err" &
  sim_pid=$!

  host=127.0.0.1
  port="$(await_value "$sim_pid" "$out/sim.out" 's/^tarvilo_sim: player port \([0-9]*\).*/\1/p')"
  if [ -z "$port" ]; then
    echo "match.sh: the simulator did not start (see $out/sim.err)" >&2
    cat "$out/sim.err" >&2
    exit 1
  fi
  echo "Simulator on 127.0.0.1:$port ($([ "$real_time" -eq 1 ] && echo real time || echo synchronous)); output in $out"
fi

# The live page: a monitor of the server that serves the match to a browser on a loopback port.
if [ "$live" -eq 1 ]; then
  "$live_tool" --server "$host:$port" >"$out/live.out" 2>"$out/live.err" &
  live_pid=$!
  live_url="$(await_value "$live_pid" "$out/live.out" 's/^tarvilo_live: \(http[^ ]*\).*/\1/p')"
  if [ -z "$live_url" ]; then
    echo "match.sh: the live page did not start (see $out/live.err)" >&2
    exit 1
  fi
  echo "Live: $live_url"
fi

# Eleven of our players; they run in data/, where they find the shipped formations and network.
# shellcheck source-path=SCRIPTDIR source=lib/wait_connected.sh
source "$root/scripts/lib/wait_connected.sh"
start_team() {
  local team="$1"
  local team_formations="$formations"
  [ "$team" = Tarvilo ] || team_formations="$rival_formations"
  local tactics_args=()
  if [ "$team" = Tarvilo ]; then
    [ -z "$tactics" ] || tactics_args=(-T "$tactics")
  else
    [ -z "$rival_tactics" ] || tactics_args=(-T "$rival_tactics")
  fi
  mkdir -p "$out/$team"
  for nr in 1 2 3 4 5 6 7 8 9 10 11; do
    local draw_args=() d
    for d in "${draw_players[@]+"${draw_players[@]}"}"; do
      if [ "$d" = "$team:$nr" ] || { [ "$team" = Tarvilo ] && [ "$d" = "$nr" ]; }; then
        draw_args=(-d "$draw_levels" -a "$out/$team/draw_$nr.log")
        draw_files+=(--draw "$out/$team/draw_$nr.log")
      fi
    done
    (cd "$root/data" && exec "$player" -n "$nr" -t "$team" -h "$host" -p "$port" \
      -f "$team_formations" "${tactics_args[@]+"${tactics_args[@]}"}" \
      "${draw_args[@]+"${draw_args[@]}"}" \
      "${player_args[@]+"${player_args[@]}"}") \
      >"$out/$team/player_$nr.log" 2>&1 &
    player_pids+=("$!")
    player_names+=("$team $nr")
    wait_connected "$!"
  done
}
# Any other team: its command with the host, port and team name filled in, in a process group
# of its own so that everything it starts can be stopped.
start_rival_cmd() {
  local cmd="${rival_cmd//\{host\}/$host}"
  cmd="${cmd//\{port\}/$port}"
  cmd="${cmd//\{team\}/$rival_team}"
  mkdir -p "$out/$rival_team"
  echo "Rival: $cmd"
  setsid bash -c "$cmd" >"$out/$rival_team/rival.log" 2>&1 &
  rival_pid=$!
}
start_rival() {
  if [ -n "$rival_cmd" ]; then start_rival_cmd; else start_team "$rival_team"; fi
}

# The team that registers first plays from the left.
if [ "$swap_sides" -eq 1 ]; then
  start_rival
  sleep 0.5
  start_team Tarvilo
else
  start_team Tarvilo
  sleep 0.2
  start_rival
fi

sim_status=0
if [ -n "$sim_pid" ]; then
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
  wait "$sim_pid" || sim_status=$?
  sim_pid=""
  show_progress
  # Players that ended on their own must have ended well; the rest are stopped now, or first
  # given the time to notice that the server is gone.
  sleep 1
  if [ "$wait_players" -eq 1 ]; then
    for _ in $(seq 1 60); do
      running=0
      for pid in "${player_pids[@]}"; do
        ! kill -0 "$pid" 2>/dev/null || running=1
      done
      [ "$running" -eq 1 ] || break
      sleep 0.5
    done
  fi
else
  # On an outside server our players end when it falls silent (the match is over).
  for pid in "${player_pids[@]}"; do
    while kill -0 "$pid" 2>/dev/null; do sleep 1; done
  done
fi

# What a player still running has cost so far, read from the kernel's account of that very
# process (not of a wrapper): CPU seconds and peak resident memory. Nothing when it has ended.
clk_tck="$(getconf CLK_TCK 2>/dev/null || echo 100)"
player_cost() {
  local pid="$1" name="$2" stat hwm
  stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || return 0
  # The player may end between the two reads (they end by themselves once the server is silent,
  # and on a busy machine this loop is slow): its figures are then lost, not the match's result.
  hwm="$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" 2>/dev/null)" || return 0
  # Fields after the command name in parentheses: utime and stime are the 12th and 13th.
  stat="${stat##*) }"
  read -r -a f <<<"$stat"
  awk -v u="${f[11]}" -v s="${f[12]}" -v t="$clk_tck" -v m="${hwm:-0}" -v n="$name" \
    'BEGIN { printf "%s cpu %.3f s, peak memory %d kB\n", n, (u + s) / t, m }'
}

crashed=0
for i in "${!player_pids[@]}"; do
  pid="${player_pids[$i]}"
  if kill -0 "$pid" 2>/dev/null; then
    cost="$(player_cost "$pid" "${player_names[$i]}")"
    kill "$pid" 2>/dev/null || true
    status=0
    wait "$pid" 2>/dev/null || status=$?
    # A player that ended by itself meanwhile wrote its own cost into its log: count it once.
    [ "$status" -ne 143 ] || [ -z "$cost" ] || echo "$cost" >>"$out/cost.txt"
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
if [ -n "$rival_pid" ]; then
  kill -- "-$rival_pid" 2>/dev/null || true
  wait "$rival_pid" 2>/dev/null || true
  rival_pid=""
fi

if [ -z "$server" ]; then
  if [ -x "$replay" ] && [ -s "$game_log" ]; then
    "$replay" "${draw_files[@]+"${draw_files[@]}"}" "$game_log" "$replay_html" >/dev/null ||
      echo "match.sh: the replay could not be made" >&2
  fi

  # The simulator's last words: the result line, then its JSON summary; the statistics from the
  # game log join the summary, which goes to its file: the terminal gets what a person reads.
  result="$(grep -v -e '^cycle ' -e '^{' -e '^tarvilo_sim:' -e '^Late cycles' -e '^Cycles with a command' \
    "$out/sim.out" | tail -n 1 || true)"
  # Per team, the cycles lost because a command came after the step (and, on a lossy or slow
  # link, how often the players answered).
  timing="$(grep -e '^Late cycles' -e '^Cycles with a command' "$out/sim.out" || true)"
  summary="$(grep '^{' "$out/sim.out" | tail -n 1 || true)"
  stats=""
  if [ -x "$stats_tool" ] && [ -s "$game_log" ]; then
    stats="$("$stats_tool" "$game_log" 2>>"$out/stats.err" || true)"
  fi
  echo
  [ -z "$result" ] || echo "$result"
  [ -z "$timing" ] || echo "$timing"
  if [ -n "$stats" ]; then
    echo "$stats" | grep -v '^{' || true
    # Statistics without their JSON line (a tool that failed half-way) leave the simulator's
    # summary as it is, and must not end the script as if the match had failed.
    stats_summary="$(echo "$stats" | grep '^{' | tail -n 1 || true)"
    [ -z "$stats_summary" ] || summary="$stats_summary"
  fi
  [ -z "$summary" ] || echo "$summary" >"$summary_json"
  echo "Game log: $game_log"
  [ ! -f "$replay_html" ] || echo "Replay:   $replay_html"
  [ ! -f "$summary_json" ] || echo "Summary:  $summary_json"
fi
# On an outside server the replay comes from that server's own game log, when it is named.
if [ -n "$server" ] && [ -n "$rcg" ]; then
  if [ ! -s "$rcg" ]; then
    echo "match.sh: no game log at $rcg (the server writes it into its game_log_dir)" >&2
  elif [ -x "$replay" ] &&
    "$replay" "${draw_files[@]+"${draw_files[@]}"}" "$rcg" "$replay_html" >/dev/null; then
    echo "Game log: $rcg"
    echo "Replay:   $replay_html"
  else
    echo "match.sh: the replay could not be made from $rcg" >&2
  fi
fi
[ "$crashed" -eq 0 ] || echo "$crashed player(s) crashed"
if [ "$sim_status" -ne 0 ]; then
  echo "The match did not complete (simulator exit status $sim_status; see $out/sim.err)" >&2
  exit 1
fi
if [ -n "$server" ] && [ "$crashed" -ne 0 ]; then
  exit 1
fi
exit 0
