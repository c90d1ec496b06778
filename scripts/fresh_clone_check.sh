#!/usr/bin/env bash
# A fresh clone, configured and built into a folder outside its tree, passes its tests there: no
# test may lean on build/release or on anything else a developer's tree holds. The clone is the
# tree's files as git hands them out (tracked and new ones, nothing ignored: no build folders, no
# logs), in build/fresh_clone/src; its build goes to build/fresh_clone/build. By default only the
# whole match through scripts/match.sh is built and run (what CI does, cheaply); --all builds
# everything and runs every test.
#
#   scripts/fresh_clone_check.sh [--all]
#
#   --all        build everything in the clone and run every test there
#   -h, --help   this text
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
usage() { sed -n '2,/^[^#]/{/^#/p}' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }
all=0
case "${1:-}" in
  "") ;;
  --all) all=1 ;;
  -h | --help) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
esac
bash "$root/scripts/install_deps.sh"

# The same folders every time, so that ccache finds what it compiled before.
top="$root/build/fresh_clone"
src="$top/src"
bdir="$top/build"
rm -rf "$top"
mkdir -p "$src"
# (A file deleted but not yet committed is left out.)
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ ! -e "$f" ] || printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -xf - -C "$src"

launcher=()
! command -v ccache >/dev/null || launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$src" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
jobs="$(nproc)"
if [ "$all" -eq 1 ]; then
  cmake --build "$bdir" -j "$jobs"
  ctest --test-dir "$bdir" --output-on-failure -j "$jobs"
else
  cmake --build "$bdir" -j "$jobs" --target tarvilo_sim tarvilo_player tarvilo_replay \
    tarvilo_match_stats tarvilo_idle_team
  ctest --test-dir "$bdir" --output-on-failure -R '^sim\.MatchEndToEnd$' --no-tests=error
fi
echo "fresh_clone_check: the clone built in $bdir passed$([ "$all" -eq 1 ] && echo " every test" || echo " the whole match")"
