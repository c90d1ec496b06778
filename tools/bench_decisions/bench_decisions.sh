#!/usr/bin/env bash
# Instructions per cycle of one agent on the decisions fixture: replays player N's recorded
# messages (tests/fixtures/decisions/l_N.txt.gz, see tests/decisions/decisions.py) to the agent
# run under valgrind's callgrind, and prints the instructions of its main loop (parsing, update,
# decision, sending; the start-up is left out) per think, then the top entries of the profile.
# Instruction counts repeat from run to run whatever the machine's load, unlike times, so two
# builds compare on any machine without a whole match.
#
#   bench_decisions.sh PLAYER [NR] [TOP]     NR: 1, 4, 7 (default) or 10; TOP: entries shown (15)
#   -h, --help                               this text
#
# The profile stays in the directory printed last, for callgrind_annotate --inclusive=yes and
# the like.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
case "${1:-}" in
  -h | --help) sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
esac
[ $# -ge 1 ] || { echo "usage: bench_decisions.sh PLAYER [NR] [TOP]" >&2; exit 2; }
player="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
nr="${2:-7}"
top="${3:-15}"
command -v valgrind >/dev/null || { echo "bench_decisions: valgrind is not installed" >&2; exit 2; }
recording="$root/tests/fixtures/decisions/l_$nr.txt.gz"
[ -f "$recording" ] || { echo "bench_decisions: no recording $recording" >&2; exit 2; }

work="$(mktemp -d /tmp/tarvilo_bench_decisions_XXXXXX)"
# The replay starts the player program itself: a wrapper puts it under callgrind. Only the main
# loop is counted, so that loading the formations and the network does not dilute the figure.
cat >"$work/player.sh" <<WRAP
#!/bin/sh
exec valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
  --toggle-collect='Player::mainLoop()' "$player" "\$@"
WRAP
chmod +x "$work/player.sh"
python3 "$root/tests/decisions/decisions.py" replay "$work/player.sh" "$root/data/formations.conf" \
  "$root/data" "$nr" "$recording" >"$work/decisions.txt" 2>"$work/replay.err" ||
  { cat "$work/replay.err" >&2; exit 1; }

thinks="$(wc -l <"$work/decisions.txt")"
total="$(sed -n 's/^summary: *//p' "$work/callgrind.out")"
[ -n "$total" ] && [ "$thinks" -gt 0 ] || { echo "bench_decisions: no profile" >&2; exit 1; }
awk -v t="$total" -v n="$thinks" -v nr="$nr" 'BEGIN {
  printf "player %s: %d thinks, %.1f million instructions, %.3f million per think\n",
         nr, n, t / 1e6, t / n / 1e6 }'
# callgrind_annotate's function lines (after its sixth rule), summed per function: inlining
# splits a function into one entry per source file its code came from.
callgrind_annotate --auto=no --threshold=100 "$work/callgrind.out" 2>/dev/null |
  awk '/^-+$/ { rule++; next } rule >= 6 && NF >= 3' | sed 's/,//g' |
  awk -v t="$total" '{ n = $1; $1 = $2 = $3 = ""; sub(/^ +/, ""); sub(/ \[.*$/, "");
                       sub(/^[^:]*:/, ""); sub(/\(.*$/, ""); sum[$0] += n }
       END { for (f in sum) printf "%12d %5.1f %%  %s\n", sum[f], 100 * sum[f] / t, f }' |
  sort -rn | head -n "$top"
echo "profile: $work/callgrind.out"
