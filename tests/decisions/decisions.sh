#!/usr/bin/env bash
# The agent's decisions on recorded matches: every tests/fixtures/decisions/l_N.txt.gz (what the
# simulator told player N of a short seeded synchronous match) is replayed to a tarvilo_player
# -n N, and what it sends after each (think) must equal l_N.expected. A change meant to leave
# every decision alone (speed, tidying) must pass unchanged.
#
#   decisions.sh PLAYER
#   TARVILO_RECORD_DECISIONS=1 decisions.sh PLAYER   writes the .expected files anew, from the
#                                                   agent as it decides today
#   decisions.sh PLAYER --new-match SIM              plays a new match and records its messages
#                                                   too (then the .expected files)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
fixtures="$root/tests/fixtures/decisions"
[ $# -ge 1 ] || { echo "usage: decisions.sh PLAYER [--new-match SIM]" >&2; exit 2; }
player="$1"
record="${TARVILO_RECORD_DECISIONS:-0}"
# Players recorded: the goalkeeper, a defender, a midfielder, a striker.
players=(1 4 7 10)

# What the agent decides now stays here when it differs.
work="$(mktemp -d /tmp/tarvilo_decisions_XXXXXX)"
if [ "${2:-}" = --new-match ]; then
  [ $# -eq 3 ] || { echo "usage: decisions.sh PLAYER --new-match SIM" >&2; exit 2; }
  mkdir -p "$work/messages"
  bash "$root/scripts/match.sh" --no-build --sim "$3" --player "$player" --out "$work/match" \
    --half-time 10 --seed 5 --synch-timeout 5000 --keep-going \
    --sim-arg --param --sim-arg kick_off_wait=10 --sim-arg --message-log \
    --sim-arg "$work/messages" >"$work/match.out" 2>&1 ||
    { cat "$work/match.out" >&2; exit 1; }
  # Tarvilo registers first, on the left.
  mkdir -p "$fixtures"
  for nr in "${players[@]}"; do
    gzip -9n <"$work/messages/l_$nr.txt" >"$fixtures/l_$nr.txt.gz"
  done
  record=1
fi

failed=0
pids=()
for nr in "${players[@]}"; do
  python3 "$here/decisions.py" replay "$player" "$root/data/formations.conf" "$root/data" "$nr" \
    "$fixtures/l_$nr.txt.gz" >"$work/l_$nr.actual" &
  pids+=($!)
done
for i in "${!players[@]}"; do
  nr="${players[$i]}"
  if ! wait "${pids[$i]}"; then
    echo "FAIL: the replay to player $nr broke off" >&2
    failed=1
    continue
  fi
  if [ "$record" = 1 ]; then
    mv "$work/l_$nr.actual" "$fixtures/l_$nr.expected"
    echo "recorded $(wc -l <"$fixtures/l_$nr.expected") decisions of player $nr"
  elif ! cmp -s "$fixtures/l_$nr.expected" "$work/l_$nr.actual"; then
    first="$(diff "$fixtures/l_$nr.expected" "$work/l_$nr.actual" | head -n 4 || true)"
    echo "FAIL: player $nr decides otherwise; first difference (think number, commands):" >&2
    echo "$first" >&2
    failed=1
  else
    echo "player $nr: $(wc -l <"$fixtures/l_$nr.expected") decisions unchanged"
  fi
done
if [ "$failed" -eq 0 ]; then rm -rf "$work"; else echo "what the agent decides now: $work" >&2; fi
exit "$failed"
