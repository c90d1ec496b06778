#!/usr/bin/env bash
# The server dies in the middle of a match: every agent must end within the server's time-out
# plus one second, with one clear line on its error stream and exit status 0.
#
#   server_death.sh SIM PLAYER
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: server_death.sh SIM PLAYER" >&2; exit 2; }
sim="$1" player="$2"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
pids=()
sim_pid=""
cleanup() {
  for pid in "${pids[@]}" $sim_pid; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/p*.err; do echo "---- $f" >&2; cat "$f" >&2; done
  exit 1
}
timeout_s=2
echo "server_time_out : $timeout_s" >"$work/client.conf"

# Real time, so that the server speaks every cycle until it is killed.
"$sim" --port 0 --bind 127.0.0.1 --kick-off-now >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
port=""
for _ in $(seq 1 50); do
  port="$(sed -n 's/^tarvilo_sim: player port \([0-9]*\).*/\1/p' "$work/sim.out")"
  [ -z "$port" ] || break
  sleep 0.1
done
[ -n "$port" ] || fail "the simulator did not start"

for nr in 1 2 3; do
  "$player" -n "$nr" -h 127.0.0.1 -p "$port" -c "$work/client.conf" \
    -f "$root/data/formations.conf" >"$work/p$nr.out" 2>"$work/p$nr.err" &
  pids+=("$!")
done
# Let every player register and play a few cycles, then kill the server without a word.
sleep 2.5
kill -9 "$sim_pid"
wait "$sim_pid" 2>/dev/null || true
sim_pid=""
killed=$(date +%s%N)

for i in "${!pids[@]}"; do
  nr=$((i + 1))
  status=0
  wait "${pids[$i]}" || status=$?
  ended=$(date +%s%N)
  ms=$(((ended - killed) / 1000000))
  [ "$status" -eq 0 ] || fail "player $nr ended with status $status"
  [ "$ms" -le $((timeout_s * 1000 + 1000)) ] || fail "player $nr ended ${ms} ms after the server died"
  # Its last words on the error stream say why, once.
  [ "$(tail -n 1 "$work/p$nr.err")" = \
    "(main) no message from the server for $timeout_s seconds: player $nr ends" ] ||
    fail "player $nr did not say why it ended"
  [ "$(grep -c 'no message from the server' "$work/p$nr.err")" -eq 1 ] ||
    fail "player $nr said it more than once"
done
pids=()
echo "server_death: 3 players ended within $((timeout_s + 1)) s of the server's death"
