#!/usr/bin/env bash
# A real-time simulator that is held up mid-match (stopped for 150 ms, as a stalled machine would
# hold it) names the cycle in its summary, so that agents late in that cycle are not blamed.
#
#   held_up.sh SIM
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: held_up.sh SIM" >&2; exit 2; }
sim="$1"
work="$(mktemp -d)"
trap 'kill -CONT "$pid" 2>/dev/null || true; kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "held_up: $*" >&2; cat "$work/sim.out" >&2 || true; exit 1; }

"$sim" --port 0 --bind 127.0.0.1 --kick-off-now --half-time 2 --exit-at-time-over \
  >"$work/sim.out" 2>"$work/sim.err" &
pid=$!
sleep 1
kill -STOP "$pid"
sleep 0.15
kill -CONT "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the simulator ended with status $status"
line="$(grep '^Late cycles:' "$work/sim.out" || true)"
[[ "$line" =~ held\ up\ over\ 10\ ms\ in\ ([0-9]+)\ cycles\ \(the\ longest\ ([0-9]+)\ ms\;\ cycle\ [0-9] ]] ||
  fail "no held-up cycle named: $line"
[ "${BASH_REMATCH[2]}" -ge 100 ] || fail "the longest hold-up should be about 150 ms: $line"
echo "held_up: $line"
