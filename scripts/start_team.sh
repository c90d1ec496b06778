#!/usr/bin/env bash
# Starts a team of eleven players (numbers 1 to 11) against one server and keeps them running
# until they end or Ctrl-C stops them all.
#
#   scripts/start_team.sh [-h host] [-p port] [-t team] [-o logdir] [-b player]
#                         [--tactics file] [-- options]
#
#   -h host    server host (default localhost)
#   -p port    server port (default 6000)
#   -t team    team name (default Tarvilo)
#   -o logdir  folder for the players' output, one file per player (default logs/<team>)
#   -b player  the player program (default: $TARVILO_PLAYER, else the one in build/release/src
#              or build/src of this project); a wrapper script must exec it
#   --tactics file  the players' tactics file (default: the built-in values)
#   --help     this text
#   options after -- go to every player, after the script's own (so they win), e.g. -- -l 1..3
#
# The players run in the project's data folder, where they find the shipped formations.conf and
# redemarcacao.nnf whatever folder the script is called from.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
host="localhost"
port="6000"
team="Tarvilo"
logdir=""
player="${TARVILO_PLAYER:-}"
tactics=""

usage() {
  sed -n '5,16p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
}

while [ $# -gt 0 ]; do
  case "$1" in
    -h | -p | -t | -o | -b | --tactics)
      if [ $# -lt 2 ]; then
        echo "start_team.sh: option $1 needs a value" >&2
        usage >&2
        exit 2
      fi
      case "$1" in
        -h) host="$2" ;;
        -p) port="$2" ;;
        -t) team="$2" ;;
        -o) logdir="$2" ;;
        -b) player="$2" ;;
        --tactics) tactics="$2" ;;
      esac
      shift 2
      ;;
    --)
      shift
      break
      ;;
    --help)
      usage
      exit 0
      ;;
    *)
      echo "start_team.sh: unknown argument $1" >&2
      usage >&2
      exit 2
      ;;
  esac
done
extra=("$@")
if [ -n "$tactics" ]; then
  if [ ! -r "$tactics" ] || [ -d "$tactics" ]; then
    echo "start_team.sh: cannot read the tactics file $tactics" >&2
    exit 2
  fi
  tactics="$(cd "$(dirname "$tactics")" && pwd)/$(basename "$tactics")"
fi

if [ -z "$player" ]; then
  for candidate in "$root/build/release/src/tarvilo_player" "$root/build/src/tarvilo_player"; do
    if [ -x "$candidate" ]; then
      player="$candidate"
      break
    fi
  done
fi
if [ -z "$player" ] || [ ! -x "$player" ]; then
  echo "start_team.sh: no player program found; build the project or give one with -b" >&2
  exit 1
fi
# The players run in another folder: relative paths given here are meant from the caller's.
player="$(cd "$(dirname "$player")" && pwd)/$(basename "$player")"
# A tactics file the player refuses stops the team here, with the player's line saying why.
if [ -n "$tactics" ] && ! (cd "$root/data" && "$player" -T "$tactics" -he x >/dev/null); then
  echo "start_team.sh: cannot use the tactics file $tactics" >&2
  exit 2
fi
[ -n "$logdir" ] || logdir="logs/$team"
mkdir -p "$logdir"
logdir="$(cd "$logdir" && pwd)"
tactics_args=()
[ -z "$tactics" ] || tactics_args=(-T "$tactics")

pids=()
# Runs from the trap only.
# shellcheck disable=SC2317
stop_team() {
  trap - INT TERM
  echo "Stopping the team"
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  exit 130
}
trap stop_team INT TERM

# shellcheck source-path=SCRIPTDIR source=lib/wait_connected.sh
source "$root/scripts/lib/wait_connected.sh"
cd "$root/data"
for nr in 1 2 3 4 5 6 7 8 9 10 11; do
  "$player" -n "$nr" -t "$team" -h "$host" -p "$port" -f "$root/data/formations.conf" \
    "${tactics_args[@]+"${tactics_args[@]}"}" "${extra[@]+"${extra[@]}"}" \
    >"$logdir/player_$nr.log" 2>&1 &
  pids+=("$!")
  wait_connected "$!"
done
echo "Team $team: eleven players on $host:$port, output in $logdir (Ctrl-C stops them)"

# wait returns early when a trapped signal arrives, so the trap runs at once.
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
exit "$status"
