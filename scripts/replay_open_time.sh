#!/usr/bin/env bash
# How big a replay page is and how fast it opens: headless Chromium opens the page RUNS times
# (default 5) at its last step and reads how many milliseconds after the start of navigation
# the page had drawn it (the page notes that time itself); prints the size and the median.
#
#   scripts/replay_open_time.sh PAGE.html [RUNS]
#   scripts/replay_open_time.sh -h | --help     this text
set -euo pipefail
case "${1:-}" in
  -h | --help) sed -n '2,/^[^#]/{/^#/p}' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: replay_open_time.sh PAGE.html [RUNS]" >&2; exit 2; }
page="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
runs="${2:-5}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "replay_open_time.sh: RUNS must be a positive number" >&2; exit 2; }
browser=""
for b in chromium chromium-browser; do
  if command -v "$b" >/dev/null; then browser="$(command -v "$b")"; break; fi
done
[ -n "$browser" ] || { echo "replay_open_time.sh: chromium is not installed (scripts/install_deps.sh)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
times=()
for i in $(seq 1 "$runs"); do
  ms="$(timeout 120 "$browser" --headless --no-sandbox --disable-gpu --no-first-run \
    --user-data-dir="$work/profile-$i" --dump-dom "file://$page#step=999999" 2>/dev/null |
    sed -n 's/.*data-ready-ms="\([0-9]*\)".*/\1/p' | head -n 1)"
  [ -n "$ms" ] || { echo "replay_open_time.sh: the page did not report that it was ready" >&2; exit 1; }
  times+=("$ms")
done
median="$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
echo "$(basename "$page"): $(stat -c %s "$page") bytes; drawn ${median} ms after navigation began (median of $runs: ${times[*]})"
