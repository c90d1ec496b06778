#!/usr/bin/env bash
# scripts/match.sh on an outside server with --rcg: the replay is made from that server's game
# log. The players here are stand-ins that end at once, so only the making of the replay is tried.
#
#   match_rcg.sh REPLAY FIXTURES_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: match_rcg.sh REPLAY FIXTURES_DIR" >&2; exit 2; }
replay="$1"
rcg="$2/server-v11/match.rcg"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/out.txt" >&2 || true; exit 1; }
match() {  # match OUT_DIR [options]
  local dir="$1"
  shift
  bash "$root/scripts/match.sh" --no-build --sim /bin/true --player /bin/true --replay "$replay" \
    --out "$dir" "$@" >"$work/out.txt" 2>&1
}

match "$work/m1" --server 127.0.0.1:9 --rcg "$rcg" || fail "match.sh failed"
grep -qx "Replay:   $work/m1/replay.html" "$work/out.txt" || fail "no replay named"
grep -q '"format":"server game log version 6","left":"Tarvilo","right":"Rival"' "$work/m1/replay.html" ||
  fail "the replay is not the server's game log"

match "$work/m2" --server 127.0.0.1:9 --rcg "$work/missing.rcg" || fail "match.sh failed"
grep -q "no game log at $work/missing.rcg" "$work/out.txt" || fail "a missing game log is not reported"
[ ! -e "$work/m2/replay.html" ] || fail "a replay without a game log"

status=0
match "$work/m3" --rcg "$rcg" || status=$?
[ "$status" -eq 2 ] || fail "--rcg without --server ended with status $status"
echo "match_rcg: the replay comes from the outside server's game log"
