#!/usr/bin/env bash
# Runs every test: a plain build, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of every fuzz target. Installs what a fresh
# machine lacks first. Takes no options.
#
#   scripts/test.sh
#   scripts/test.sh -h | --help     this text
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") ;;
  -h | --help) sed -n '2,/^[^#]/{/^#/p}' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "usage: test.sh (it takes no options)" >&2; exit 2 ;;
esac
bash scripts/install_deps.sh
jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs"
# The README and docs/ name no missing file; every script and program answers its help.
bash scripts/docs_check.sh build/release
ctest --test-dir build/release --output-on-failure -j "$jobs"
# The tests also pass in a fresh clone built outside its tree (here the whole match only).
bash scripts/fresh_clone_check.sh

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVILO_SANITIZE=ON \
  -DTARVILO_BENCHMARKS=OFF
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

bash scripts/fuzz.sh
