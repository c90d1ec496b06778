#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each in turn. Exits non-zero if any target finds a crash.
#
# Short mode (the default, what CI runs): 20 seconds per target.
# Long mode: FUZZ_SECONDS=N runs every target for N seconds and, should that not be enough, on
# until it has tried FUZZ_MIN_RUNS inputs (default one million).
# Each target's line gives the inputs tried and the findings (crash, leak, timeout files).
#
#   scripts/fuzz.sh                     every target for 20 seconds
#   FUZZ_SECONDS=N scripts/fuzz.sh      every target for N seconds and at least FUZZ_MIN_RUNS inputs
#   FUZZ_SEED=S                         the seed of the runs (default 1)
#   -h, --help                          this text
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") ;;
  -h | --help) sed -n '2,/^[^#]/{/^#/p}' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "usage: fuzz.sh (see fuzz.sh --help)" >&2; exit 2 ;;
esac
if [ -n "${FUZZ_SECONDS:-}" ]; then
  seconds="$FUZZ_SECONDS"
  min_runs="${FUZZ_MIN_RUNS:-1000000}"
else
  seconds=20
  min_runs=0
fi
bash scripts/install_deps.sh

CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVILO_FUZZ=ON -DTARVILO_SANITIZE=ON -DTARVILO_TESTS=OFF -DTARVILO_BENCHMARKS=OFF
cmake --build build/fuzz -j "$(nproc)"

# The inputs a run reports having tried (libFuzzer's final statistics).
executed() { sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -n 1; }

status=0
found=0
while IFS= read -r target; do
  found=1
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  artifacts="build/fuzz/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  # Hand-written seeds live beside the target's source: tests/fuzz/<name without fuzz_>/corpus.
  seeds="tests/fuzz/${name#fuzz_}/corpus"
  dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  log="build/fuzz/$name.log"
  if [ "$min_runs" -gt 0 ]; then
    echo "== $name: ${seconds}s, at least $min_runs inputs"
  else
    echo "== $name: ${seconds}s"
  fi
  touch "$log.start"  # findings are the artifact files newer than this
  # A fixed seed makes the run repeatable: what CI finds, a developer finds again.
  ok=1
  "$target" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "${dirs[@]}" >"$log" 2>&1 || ok=0
  runs=$(executed "$log")
  runs=${runs:-0}
  if [ "$ok" -eq 1 ] && [ "$runs" -lt "$min_runs" ]; then
    # Go on from the corpus grown so far until the count is reached.
    "$target" -seed="$((${FUZZ_SEED:-1} + 1))" -runs="$((min_runs - runs))" -max_len=8192 \
      -print_final_stats=1 -artifact_prefix="$artifacts" "${dirs[@]}" >"$log.more" 2>&1 || ok=0
    more=$(executed "$log.more")
    runs=$((runs + ${more:-0}))
    cat "$log.more" >>"$log"
  fi
  findings=$(find "$artifacts" -type f -newer "$log.start" \( -name 'crash-*' -o -name 'leak-*' \
    -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  echo "$name: $runs inputs tried, $findings findings"
  if [ "$ok" -eq 0 ]; then
    echo "$name found a crash; see $log and $artifacts"
    tail -n 30 "$log"
    status=1
  fi
done < <(find build/fuzz -type f -name 'fuzz_*' -perm -u+x | sort)

if [ "$found" -eq 0 ]; then
  echo "no fuzz targets were built"
  exit 1
fi
exit "$status"
