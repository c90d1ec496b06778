#!/usr/bin/env bash
# scripts/docs_check.sh on a small project made here: the sound tree passes, and each fault planted
# in a copy of it (a link or path that leads nowhere, a heading that is not there, a script whose
# --help fails or leaves out an option it accepts, a program whose help fails) fails the check
# with a line that names it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sound="$work/sound"
mkdir -p "$sound/docs" "$sound/scripts" "$sound/tests/fixtures" "$sound/build/tools/t" "$sound/build/sim" \
  "$sound/build/src"
cat >"$sound/README.md" <<'EOF'
# P
![a picture](docs/pic.png) and [the page](docs/page.md#the-teams-shape).
Run `scripts/run.sh --fast`; fixtures in `tests/fixtures/case_<N>.txt` and `tests/fixtures/*.txt`.
Made by running: `build/release/x`, `logs/matches/<date-time>/`, `../shared/fixtures/`.
EOF
printf '# Page\n\n## The team'"'"'s shape\n\nBack to the [README](../README.md#p).\n' >"$sound/docs/page.md"
: >"$sound/docs/pic.png"
: >"$sound/tests/fixtures/case_1.txt"
cat >"$sound/scripts/run.sh" <<'EOF'
#!/usr/bin/env bash
# run.sh [options]
#   --fast      quickly
#   -n N        N times
#   -h, --help  this text
while [ $# -gt 0 ]; do
  case "$1" in
    -n | \
      --fast) shift ;;
    -h | --help) sed -n 2,5p "$0"; exit 0 ;;
    *) exit 2 ;;
  esac
done
EOF
printf '#!/bin/sh\necho "usage: t"\n' >"$sound/build/tools/t/t"
printf '#!/bin/sh\necho "usage: sim"\n' >"$sound/build/sim/tarvilo_sim"
printf '#!/bin/sh\n[ "$1" = -help ] && echo "Command options:"\n' >"$sound/build/src/tarvilo_player"
chmod +x "$sound"/build/*/tarvilo_* "$sound/build/tools/t/t"

failures=0
status=0
bash "$root/scripts/docs_check.sh" --root "$sound" "$sound/build" >"$work/out" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: the sound tree failed the check (status $status):" >&2
  cat "$work/out" >&2
  failures=$((failures + 1))
fi

# Each case: a name, the change made to a copy of the sound tree, the line the check must print.
cases=(
  "missing link|sed -i 's,docs/page.md#,docs/gone.md#,' README.md|README.md:2: the link docs/gone.md#the-teams-shape leads nowhere"
  "missing heading|sed -i 's,## The team.s shape,## Shape,' docs/page.md|README.md:2: the link docs/page.md#the-teams-shape names no heading of docs/page.md"
  "missing path|rm scripts/run.sh|README.md:3: scripts/run.sh does not exist"
  "placeholder matching nothing|rm tests/fixtures/case_1.txt|README.md:3: tests/fixtures/case_<N>.txt does not exist"
  "option left out of the help|sed -i '/--fast      quickly/d' scripts/run.sh|scripts/run.sh accepts --fast but its --help does not name it"
  "script without --help|printf '#!/bin/sh\necho working\n' >scripts/work.sh|scripts/work.sh does not answer --help"
  "help that fails|printf '#!/bin/sh\n# --help\necho usage\nexit 2\n' >scripts/bad.sh|scripts/bad.sh --help ended with status 2"
  "program whose help fails|printf '#!/bin/sh\necho usage\nexit 1\n' >build/tools/t/t|tools/t/t --help ended with status 1"
  "player without its option list|printf '#!/bin/sh\n' >build/src/tarvilo_player|src/tarvilo_player -help x ended with status 0 and printed no usage"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name change expected <<<"$c"
  tree="$work/case"
  rm -rf "$tree"
  cp -a "$sound" "$tree"
  (cd "$tree" && eval "$change")
  status=0
  bash "$root/scripts/docs_check.sh" --root "$tree" "$tree/build" >"$work/out" 2>&1 || status=$?
  if [ "$status" -ne 1 ] || ! grep -qxF "FAIL: $expected" "$work/out"; then
    echo "FAIL: $name: status $status, expected the line 'FAIL: $expected'; the check printed:" >&2
    cat "$work/out" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "docs_check: the sound tree passes and each of ${#cases[@]} planted faults is named"
