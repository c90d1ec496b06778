#!/usr/bin/env bash
# Runs every test: a plain build, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of every fuzz target. Installs what a fresh
# machine lacks first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"
# The tests also pass in a fresh clone built outside its tree (here the whole match only).
bash scripts/fresh_clone_check.sh

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVILO_SANITIZE=ON \
  -DTARVILO_BENCHMARKS=OFF
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

bash scripts/fuzz.sh
