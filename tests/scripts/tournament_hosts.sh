#!/usr/bin/env bash
# scripts/tournament.sh --hosts hands each match to GNU parallel as one job (":" in the hosts file
# is this machine) and collects every match's folder, output and exit status back into the
# tournament's table, as without --hosts. Two matches of very short halves on the given build.
#
#   tournament_hosts.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$1"
command -v parallel >/dev/null || { echo "GNU parallel is missing: run scripts/install_deps.sh" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo ":" >"$work/hosts"

status=0
bash "$root/scripts/tournament.sh" --hosts "$work/hosts" -n 2 --half-time 2 --no-build \
  --build-dir "$build" --out "$work/t" >"$work/out.txt" 2>&1 || status=$?

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
[ "$status" -eq 0 ] || fail "tournament.sh ended with status $status"
grep -q "on each host of $work/hosts" "$work/out.txt" || fail "the matches did not go through the hosts file"
for i in 1 2; do
  [ -s "$work/t/match_$i/summary.json" ] || fail "match $i's folder did not come back"
  [ "$(cat "$work/t/match_$i.exit" 2>/dev/null)" = 0 ] || fail "match $i's exit status did not come back as 0"
  grep -q "^match $i/2 (seed $i.*): .* [0-9]* - [0-9]* .*(exit 0, 0 crashed)" "$work/out.txt" ||
    fail "no result line for match $i"
done
python3 - "$work/t/tournament.json" <<'PY' || fail "the table does not count both matches"
import json, sys
t = json.load(open(sys.argv[1]))
assert t["completed"] == 2 and t["failed"] == 0, t
assert t["wins"] + t["draws"] + t["losses"] == 2, t
assert t["teams"]["Tarvilo"]["agents_measured"] == 22, t["teams"]
PY
grep -q "^| W | D | L |" "$work/out.txt" || fail "no table printed"
[ "$failures" -eq 0 ] || { cat "$work/out.txt" >&2; exit 1; }
echo "both matches played through GNU parallel and counted"
