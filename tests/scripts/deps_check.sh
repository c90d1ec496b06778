#!/usr/bin/env bash
# Every script that builds checks the package list of scripts/install_deps.sh before it configures,
# and installs what is missing. dpkg, apt-get, sudo and cmake are stand-ins here: dpkg reports the
# packages named in MISSING as not installed, apt-get and cmake only write down how they were
# called (cmake then fails, which ends the script), so nothing is installed or built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
stubs="$work/bin"
calls="$work/calls.txt"
mkdir -p "$stubs"
cat >"$stubs/dpkg-query" <<'STUB'
#!/usr/bin/env bash
for a in "$@"; do
  case "$a" in -*) continue ;; esac
  case " $MISSING " in *" $a "*) echo "$a un " ;; *) echo "$a ii " ;; esac
done
STUB
cat >"$stubs/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-})" >>"$CALLS"
STUB
cat >"$stubs/sudo" <<'STUB'
#!/usr/bin/env bash
exec "$@"
STUB
cat >"$stubs/cmake" <<'STUB'
#!/usr/bin/env bash
echo "cmake $*" >>"$CALLS"
exit 1
STUB
chmod +x "$stubs"/*
export PATH="$stubs:$PATH" CALLS="$calls"

failures=0
fail() { echo "FAIL: $*" >&2; echo "---- calls" >&2; cat "$calls" >&2 || true; failures=$((failures + 1)); }

# install_deps.sh itself: what is missing, and only that, is installed; nothing when all is there.
: >"$calls"
MISSING="nlohmann-json3-dev libgtest-dev" bash "$root/scripts/install_deps.sh" >/dev/null ||
  fail "install_deps.sh failed"
grep -q '^apt-get update -qq' "$calls" || fail "no apt-get update"
grep -qx 'apt-get install -y -qq libgtest-dev nlohmann-json3-dev (DEBIAN_FRONTEND=noninteractive)' "$calls" ||
  fail "install_deps.sh did not install exactly the two missing packages"
: >"$calls"
MISSING="" bash "$root/scripts/install_deps.sh" || fail "install_deps.sh failed with nothing missing"
[ ! -s "$calls" ] || fail "install_deps.sh ran apt-get with nothing missing"
out="$(MISSING="chromium" bash "$root/scripts/install_deps.sh" --dry-run)"
grep -qx 'Missing: chromium' <<<"$out" || fail "--dry-run does not name what is missing: $out"
[ ! -s "$calls" ] || fail "--dry-run installed"

# Each script that builds, as a user starts it: the missing package is installed before the first
# cmake. (The stand-in cmake fails, so each stops there; none of them touches a real build.)
scripts=(
  "match.sh --build-dir $work/build --out $work/match"
  "tournament.sh --build-dir $work/build --out $work/tournament"
  "soak.sh --out $work/soak"
  "identification_check.sh --out $work/identification"
  "fuzz.sh"
  "test.sh"
)
for s in "${scripts[@]}"; do
  : >"$calls"
  # shellcheck disable=SC2086 # the options are split on purpose
  MISSING="nlohmann-json3-dev" timeout 60 bash "$root/scripts/"$s >"$work/out.txt" 2>&1 || true
  # The line numbers of the first install and of the first cmake.
  install="$(awk '/^apt-get install .* nlohmann-json3-dev/ { print NR; exit }' "$calls")"
  build="$(awk '/^cmake / { print NR; exit }' "$calls")"
  if [ -z "$install" ] || [ -z "$build" ] || [ "$install" -gt "$build" ]; then
    fail "${s%% *} did not install the missing package before it configured"
  fi
done
: >"$calls"
MISSING="" bash "$root/scripts/match.sh" --build-dir "$work/build" --out "$work/match" >/dev/null 2>&1 || true
if grep -q '^apt-get' "$calls"; then fail "match.sh installed with nothing missing"; fi
grep -q '^cmake ' "$calls" || fail "match.sh did not go on to build with nothing missing"

[ "$failures" -eq 0 ] || exit 1
echo "deps_check: install_deps.sh and the ${#scripts[@]} scripts that build install what is missing before they configure"
