#!/usr/bin/env bash
# The soak: a tournament of full synchronous matches of Tarvilo against itself, every program built
# with AddressSanitizer and UndefinedBehaviorSanitizer (build/sanitize). It passes when every match
# reaches time_over, no process crashed, no match outlived its time limit and no log holds a
# sanitizer report.
#
#   scripts/soak.sh [-n N] [--half-time S] [--match-limit MIN] [--out DIR]
#
#   -n N               number of matches (default 10)
#   --half-time S      halves of S seconds of simulated time (default 300, the real length)
#   --match-limit MIN  minutes a match may take before the soak counts it as hung (default 30)
#   --out DIR          folder of the tournament (default logs/soak/<date-time>)
#   -h, --help         this text
#
# Exit status: 0 when the soak passed, 1 when it did not, 2 for a usage error.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
matches=10
half_time=300
limit_min=30
out=""

usage() { sed -n '6,/^[^#]/{/^#/p}' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case "$1" in
    -n | --half-time | --match-limit | --out)
      if [ $# -lt 2 ]; then
        echo "soak.sh: option $1 needs a value" >&2
        exit 2
      fi
      case "$1" in
        -n) matches="$2" ;;
        --half-time) half_time="$2" ;;
        --match-limit) limit_min="$2" ;;
        --out) out="$2" ;;
      esac
      shift 2
      ;;
    -h | --help) usage; exit 0 ;;
    *)
      echo "soak.sh: unknown argument $1" >&2
      usage >&2
      exit 2
      ;;
  esac
done
for v in "$matches" "$half_time" "$limit_min"; do
  if ! [[ "$v" =~ ^[0-9]+$ ]] || [ "$v" -lt 1 ]; then
    echo "soak.sh: -n, --half-time and --match-limit need whole numbers of at least 1" >&2
    exit 2
  fi
done
[ -n "$out" ] || out="$root/logs/soak/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

bdir="$root/build/sanitize"
bash "$root/scripts/install_deps.sh"
[ -f "$bdir/build.ninja" ] ||
  cmake -S "$root" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVILO_SANITIZE=ON \
    -DTARVILO_BENCHMARKS=OFF >/dev/null

# A finding ends the process at once (the build makes undefined behaviour fatal too), so it shows
# as a crash; the reports go to the processes' logs, which are searched afterwards as well. The
# players end by themselves after each match, so that the leak check at their exit runs.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

start=$(date +%s)
status=0
timeout --signal=INT "$((matches * limit_min))m" \
  bash "$root/scripts/tournament.sh" -n "$matches" --half-time "$half_time" --build-dir "$bdir" \
  --wait-players --out "$out" || status=$?
minutes=$(( ($(date +%s) - start + 59) / 60 ))

findings="$(grep -rlE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$out" 2>/dev/null || true)"
echo
if [ -n "$findings" ]; then
  echo "Soak: sanitizer reports in:"
  echo "$findings" | sed 's/^/  /'
fi
if [ "$status" -eq 124 ] || [ "$status" -eq 130 ]; then
  echo "Soak: the tournament did not end within $((matches * limit_min)) minutes (a hang?)"
fi
if [ "$status" -eq 0 ] && [ -z "$findings" ]; then
  echo "Soak passed: $matches synchronous matches (halves of $half_time s) in a sanitizer build in" \
    "$minutes min," \
    "no crash, no hang, no sanitizer report. Output in $out"
  exit 0
fi
echo "Soak failed (tournament exit status $status). Output in $out"
exit 1
