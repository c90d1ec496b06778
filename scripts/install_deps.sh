#!/usr/bin/env bash
# Installs from Debian's packages whatever a fresh machine lacks to build, test and run the project.
# Every script that builds runs it before configuring, so this list is the only one; when nothing
# is missing it costs one question to dpkg.
# chromium and python3 serve the test that opens a match replay in a headless browser;
# libcpp-httplib-dev (found through pkg-config) serves the live page of a match; parallel spreads a
# tournament over several machines; python3-cmaes and python3-matplotlib serve the tactics tuner.
#
#   scripts/install_deps.sh [--dry-run]
#
#   --dry-run   name what is missing and the command that would install it; install nothing
#   -h, --help  this text
set -euo pipefail
packages=(cmake g++ ninja-build libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  nlohmann-json3-dev libcpp-httplib-dev pkg-config parallel
  chromium python3 python3-cmaes python3-matplotlib)

dry_run=0
case "${1:-}" in
  "") ;;
  --dry-run) dry_run=1 ;;
  -h | --help)
    sed -n '2,/^[^#]/{/^#/p}' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *)
    echo "usage: install_deps.sh [--dry-run]" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null; then
  echo "install_deps.sh: no dpkg here, so nothing is checked; the build needs: ${packages[*]}" >&2
  exit 0
fi
# One query for the whole list: a package counts only when it is installed ("ii"), not when just
# its configuration files are left.
declare -A installed=()
while read -r name status; do
  [ "$status" != ii ] || installed["$name"]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
if [ "$dry_run" -eq 1 ]; then
  echo "Missing: ${missing[*]}"
  echo "Would run: ${sudo_cmd:+$sudo_cmd }apt-get install -y -qq ${missing[*]}"
  exit 0
fi
echo "Installing: ${missing[*]}"
$sudo_cmd apt-get update -qq
# sudo clears the environment: the setting goes through env.
$sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
