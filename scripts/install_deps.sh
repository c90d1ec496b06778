#!/usr/bin/env bash
# Installs from Debian's packages whatever a fresh machine lacks to build, test and run the project.
# chromium and python3 serve the test that opens a match replay in a headless browser; parallel
# spreads a tournament over several machines.
set -euo pipefail
packages=(cmake g++ ninja-build libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  nlohmann-json3-dev parallel
  chromium python3)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
