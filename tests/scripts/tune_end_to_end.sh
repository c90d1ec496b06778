#!/usr/bin/env bash
# scripts/tune.py end to end with a tiny budget: 4 proposals a generation, one match of very short
# halves each, through a hosts file holding ":" (this machine). The first run stops after one
# generation; the same command with a budget of two resumes it. Every proposal stays within the
# rows' bounds and is played (the player accepts it), each generation on seeds of its own; the
# best settings file is the best line of the CSV written out as a whole tactics file.
#
#   tune_end_to_end.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "$1" && pwd)"
command -v parallel >/dev/null || { echo "GNU parallel is missing: run scripts/install_deps.sh" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo ":" >"$work/hosts"
rows=keeper_guard_x,zone_box_dist,field_walk_back_slack
tune() {
  python3 "$root/scripts/tune.py" --no-build --build-dir "$build" --out "$work/run" \
    --hosts "$work/hosts" --rows "$rows" --population 4 --matches 1 --half-time 3 --seed 7 \
    --reference "$root/data/tactics/default.conf" "$@"
}

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
status=0
tune --generations 1 >"$work/first.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the first run ended with status $status"
grep -q "^generation 1/1, proposal 4/4: score .*best so far .*time left about" "$work/first.txt" ||
  fail "no progress line for the last proposal of the first run"
status=0
tune --generations 2 >"$work/second.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the resumed run ended with status $status"
grep -q "^Resuming .* at generation 2 of 2 (4 evaluations done)" "$work/second.txt" ||
  fail "the second run did not resume after the first generation"
grep -q "^generation 1/" "$work/second.txt" && fail "the resumed run played the first generation again"
grep -q "^generation 2/2, proposal 4/4: " "$work/second.txt" || fail "no progress line for the last proposal"

# The best file and every proposal are tactics the player accepts.
player="$build/src/tarvilo_player"
for f in "$work/run/best.conf" "$work"/run/proposals/*.conf; do
  (cd "$root/data" && "$player" -T "$f" -he x >/dev/null) || fail "the player refuses $f"
done
[ "$(ls "$work"/run/proposals/*.conf | wc -l)" -eq 8 ] || fail "not 8 proposals written"
[ "$(head -c 8 "$work/run/score.png" | od -An -c | tr -d ' ')" = '211PNG\r\n032\n' ] ||
  fail "score.png is no PNG image"
[ -s "$work/run/state.pkl" ] || fail "no state file"

python3 - "$work/run" "$root/data/tactics/default.conf" "${rows//,/ }" <<'PY' || fail "the CSV or best.conf is wrong"
import csv, re, sys
run, default, rows = sys.argv[1], sys.argv[2], sys.argv[3].split()
bounds, values, lo_hi = {}, {}, None
for line in open(default):
    m = re.match(r"^# \[([^,]+), ([^\]]+)\]", line)
    if m:
        lo_hi = (float(m.group(1)), float(m.group(2)))
    m = re.match(r"^(\w+) : (\S+)$", line.strip())
    if m and lo_hi:
        bounds[m.group(1)] = lo_hi
        values[m.group(1)] = float(m.group(2))
evals = list(csv.DictReader(open(run + "/evaluations.csv")))
assert len(evals) == 8, len(evals)
assert [int(e["generation"]) for e in evals] == [1] * 4 + [2] * 4
for e in evals:
    assert int(e["matches"]) == 1 and int(e["failed"]) == 0, e
    assert int(e["wins"]) + int(e["draws"]) + int(e["losses"]) == 1, e
    assert float(e["score"]) == int(e["goals_for"]) - int(e["goals_against"]), e
    assert "default.conf" in e["references"], e
    for k in rows:
        lo, hi = bounds[k]
        assert lo <= float(e[k]) <= hi, (k, e[k])
# One seed for the proposals of a generation, another for the next one.
assert {e["seeds"] for e in evals[:4]} == {"7-7"} and {e["seeds"] for e in evals[4:]} == {"8-8"}, \
    [e["seeds"] for e in evals]
# The proposals differ: the search moves.
assert len({tuple(e[k] for k in rows) for e in evals}) == 8
best = max(evals, key=lambda e: float(e["score"]))
got = {}
for line in open(run + "/best.conf"):
    m = re.match(r"^(\w+) : (\S+)$", line.strip())
    if m:
        got[m.group(1)] = float(m.group(2))
assert set(got) == set(values), set(values) ^ set(got)
for k in values:
    want = float(best[k]) if k in rows else values[k]
    assert got[k] == want, (k, got[k], want)
PY

# A start file: every proposal keeps its value of a row not tuned, and the search starts from its
# value of the tuned row (the proposals lie nearer -48 than the built-in -40.95). With a dozen
# rows the header naming them is longer than the player reads in one line: the files must still
# be ones it accepts.
printf 'field_walk_back_divisor : 20\nkeeper_guard_x : -48\n' >"$work/start.conf"
many=keeper_guard_x,zone_box_dist,keeper_meets_shot,field_challenge,pass_lane_check,keeper_kick_pass
many=$many,keep_ball_unpressed,field_tackle_prob_min,field_challenge_goal_dist,pass_lane_factor
many=$many,keep_ball_pressure_dist,shot_rating_min,pass_rating_min_midfield,pass_rating_min_defence
status=0
python3 "$root/scripts/tune.py" --no-build --build-dir "$build" --out "$work/start" \
  --hosts "$work/hosts" --rows "$many" --population 4 --matches 1 \
  --half-time 3 --seed 7 --generations 1 --start "$work/start.conf" >"$work/start.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the run from a start file ended with status $status"
for f in "$work"/start/proposals/*.conf "$work/start/best.conf"; do
  grep -qx "field_walk_back_divisor : 20" "$f" || fail "$f lost the start file's value of a row not tuned"
  (cd "$root/data" && "$player" -T "$f" -he x >/dev/null 2>&1) || fail "the player refuses $f"
done
python3 - "$work/start/evaluations.csv" <<'PY' || fail "the search did not start from the start file"
import csv, sys
xs = [float(e["keeper_guard_x"]) for e in csv.DictReader(open(sys.argv[1]))]
assert len(xs) == 4 and abs(sum(xs) / 4 + 48) < abs(sum(xs) / 4 + 40.95), xs
PY
printf 'no_such_row : 1\n' >"$work/bad_start.conf"
status=0
python3 "$root/scripts/tune.py" --no-build --build-dir "$build" --out "$work/bad_start" \
  --start "$work/bad_start.conf" >"$work/bad_start.txt" 2>&1 || status=$?
[ "$status" -ne 0 ] && grep -q "no_such_row" "$work/bad_start.txt" || fail "a start file with an unknown row was not refused"

# A row that does not exist, or a single row (CMA-ES needs two), is refused before anything is
# played.
status=0
python3 "$root/scripts/tune.py" --no-build --build-dir "$build" --out "$work/one" --rows keeper_guard_x \
  >"$work/one.txt" 2>&1 || status=$?
[ "$status" -ne 0 ] && grep -q "at least two rows" "$work/one.txt" || fail "a single row was not refused"
status=0
python3 "$root/scripts/tune.py" --no-build --build-dir "$build" --out "$work/bad" --rows no_such_row \
  >"$work/bad.txt" 2>&1 || status=$?
[ "$status" -ne 0 ] && grep -q "no_such_row" "$work/bad.txt" || fail "an unknown row was not refused"
[ ! -d "$work/bad/matches" ] || [ -z "$(ls "$work/bad/matches")" ] || fail "matches played for an unknown row"

[ "$failures" -eq 0 ] || { cat "$work/first.txt" "$work/second.txt" >&2; exit 1; }
echo "two generations of four proposals tuned, resumed and written out"
