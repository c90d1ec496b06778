#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a bounded time. Exits non-zero if any target finds a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh needs clang++ with libFuzzer (Debian: clang, libclang-rt-dev)"
  exit 1
fi

CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVILO_FUZZ=ON -DTARVILO_SANITIZE=ON -DTARVILO_TESTS=OFF -DTARVILO_BENCHMARKS=OFF
cmake --build build/fuzz -j "$(nproc)"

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
  echo "== $name: ${seconds}s"
  # A fixed seed makes the run repeatable: what CI finds, a developer finds again.
  if ! "$target" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -max_len=8192 -artifact_prefix="$artifacts" "${dirs[@]}" \
      >"build/fuzz/$name.log" 2>&1; then
    echo "$name found a crash; see build/fuzz/$name.log and $artifacts"
    tail -n 30 "build/fuzz/$name.log"
    status=1
  else
    tail -n 1 "build/fuzz/$name.log"
  fi
done < <(find build/fuzz -type f -name 'fuzz_*' -perm -u+x | sort)

if [ "$found" -eq 0 ]; then
  echo "no fuzz targets were built"
  exit 1
fi
exit "$status"
