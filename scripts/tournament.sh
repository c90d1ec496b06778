#!/usr/bin/env bash
# Plays N matches of Tarvilo against a rival and sums them up: wins, draws and losses, goals, the
# mean goal difference with its 95 % interval, and per team what an agent costs (CPU time per
# cycle, the peak memory of the largest agent) and how often its agents sent no body command
# while the ball was in play. Each match takes another seed; the sides swap every other match.
#
#   scripts/tournament.sh [options] [-- player options]
#
#   -n N               number of matches (default 4)
#   -j J               matches played at once (default 1; one match keeps two cores busy); with
#                      --hosts, on each host
#   --hosts FILE       spread the matches over the machines of FILE with GNU parallel (its
#                      --sshloginfile format, one host a line, ":" this machine, "2/host" two
#                      matches at once there); every host needs the project built at this same
#                      path; each match's folder comes back here
#   --build-on-hosts   with --hosts: first configure and build the programs on every host
#   --idle-rival       the rival is eleven players that stand in a 4-4-2 and never act
#   --rival-cmd 'CMD'  start the rival with CMD ({host}, {port}, {team} filled in)
#   --server HOST:PORT play on a running server instead of the built-in simulator (one at a time)
#   --half-time S      halves of S seconds of simulated time (default 300)
#   --seed N           seed of the first match (default 1); match i uses N + i - 1
#   --out DIR          folder for the matches and the tables (default logs/tournaments/<date-time>)
#   --sim-arg ARG      one more tarvilo_sim option for every match (may be repeated)
#   --no-build         use the programs as they are
#   --wait-players     let our players end by themselves after each match (see match.sh)
#   --build-dir DIR    take the programs from the build folder DIR (default build/release), e.g.
#                      a sanitizer build
#   --formations FILE  Tarvilo's formations file (default data/formations.conf)
#   --rival-formations FILE  the rival's, when the rival is our own team: an A/B test of two
#                      versions of the data
#   --tactics FILE     Tarvilo's tactics file (default: the built-in values)
#   --rival-tactics FILE  the rival's tactics, when the rival is our own team (default: the
#                      built-in values): an A/B test of two tactics files
#   -h, --help         this text
#   options after -- go to every one of our players
#
# Without a rival option Tarvilo plays itself (as Tarvilo and Rival). The tables are written to
# OUT/tournament.json and OUT/tournament.md; each match has its folder OUT/match_<i>.
# Exit status: 0 when every match completed without a crash, 1 otherwise, 2 for a usage error.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
matches=4
jobs=1
seed=1
out=""
build=1
bdir=""
match_args=()
rival_desc="itself"
server=""
hosts=""
build_on_hosts=0

usage() { sed -n '7,/^[^#]/{/^#/p}' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }
is_number() { [[ "$1" =~ ^[0-9]+$ ]]; }
need_value() {
  if [ "$2" -lt 2 ]; then
    echo "tournament.sh: option $1 needs a value" >&2
    exit 2
  fi
}

while [ $# -gt 0 ]; do
  case "$1" in
    -n | -j | --seed | --out | --half-time | --rival-cmd | --server | --sim-arg | --build-dir | \
      --formations | --rival-formations | --hosts | --tactics | --rival-tactics)
      need_value "$1" $#
      case "$1" in
        -n) matches="$2" ;;
        -j) jobs="$2" ;;
        --seed) seed="$2" ;;
        --out) out="$2" ;;
        --half-time) match_args+=(--half-time "$2") ;;
        --rival-cmd) match_args+=(--rival-cmd "$2"); rival_desc="$2" ;;
        --server) match_args+=(--server "$2"); server="$2" ;;
        --sim-arg) match_args+=(--sim-arg "$2") ;;
        --build-dir) bdir="$2" ;;
        --formations) match_args+=(--formations "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")") ;;
        --rival-formations)
          match_args+=(--rival-formations "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")")
          rival_desc="itself with the formations of $2"
          ;;
        --hosts) hosts="$2" ;;
        --tactics) match_args+=(--tactics "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")") ;;
        --rival-tactics)
          match_args+=(--rival-tactics "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")")
          rival_desc="itself with the tactics of $2"
          ;;
      esac
      shift 2
      ;;
    --idle-rival) match_args+=(--idle-rival); rival_desc="idle 4-4-2"; shift ;;
    --no-build) build=0; shift ;;
    --build-on-hosts) build_on_hosts=1; shift ;;
    --wait-players) match_args+=(--wait-players); shift ;;
    -h | --help) usage; exit 0 ;;
    --) shift; break ;;
    *)
      echo "tournament.sh: unknown argument $1" >&2
      usage >&2
      exit 2
      ;;
  esac
done
player_args=("$@")
for v in "$matches" "$jobs" "$seed"; do
  if ! is_number "$v" || [ "$v" -lt 1 ]; then
    echo "tournament.sh: -n, -j and --seed need whole numbers of at least 1" >&2
    exit 2
  fi
done
# An outside server hosts one match at a time.
[ -z "$server" ] || jobs=1
if [ -n "$hosts" ]; then
  if [ ! -r "$hosts" ]; then
    echo "tournament.sh: cannot read the hosts file $hosts" >&2
    exit 2
  fi
  if [ -n "$server" ]; then
    echo "tournament.sh: --hosts and --server exclude each other" >&2
    exit 2
  fi
  hosts="$(cd "$(dirname "$hosts")" && pwd)/$(basename "$hosts")"
  command -v parallel >/dev/null || bash "$root/scripts/install_deps.sh"
elif [ "$build_on_hosts" -eq 1 ]; then
  echo "tournament.sh: --build-on-hosts needs --hosts" >&2
  exit 2
fi

[ -n "$out" ] || out="$root/logs/tournaments/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

[ -n "$bdir" ] || bdir="$root/build/release"
mkdir -p "$bdir"
bdir="$(cd "$bdir" && pwd)"
match_args+=(--build-dir "$bdir")
if [ "$build" -eq 1 ]; then
  # Build once, before the matches start side by side.
  bash "$root/scripts/install_deps.sh"
  [ -f "$bdir/build.ninja" ] ||
    cmake -S "$root" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$bdir" --target tarvilo_sim tarvilo_player tarvilo_replay tarvilo_match_stats \
    tarvilo_idle_team >/dev/null
fi

if [ "$build_on_hosts" -eq 1 ]; then
  echo "Building on every host of $hosts in $bdir"
  parallel --nonall --sshloginfile "$hosts" \
    "cd $(printf '%q' "$root") && { [ -f $(printf '%q' "$bdir")/build.ninja ] ||
      cmake -S . -B $(printf '%q' "$bdir") -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null; } &&
      cmake --build $(printf '%q' "$bdir") --target tarvilo_sim tarvilo_player tarvilo_replay \
        tarvilo_match_stats tarvilo_idle_team >/dev/null"
fi

echo "Tournament: $matches matches of Tarvilo against $rival_desc, $jobs at a time$([ -z "$hosts" ] ||
  echo " on each host of $hosts"); output in $out"

# The command line of match i, for this machine or another one with the project at this path.
match_command() {
  local i="$1"
  local args=(--no-build --seed "$((seed + i - 1))" --out "$out/match_$i")
  # Every other match the rival plays from the left.
  [ $((i % 2)) -eq 1 ] || args+=(--swap-sides)
  printf '%q ' bash "$root/scripts/match.sh" "${args[@]}" "${match_args[@]+"${match_args[@]}"}" \
    -- "${player_args[@]+"${player_args[@]}"}"
}

play_match() {
  local i="$1"
  local dir="$out/match_$i"
  local status=0
  bash -c "$(match_command "$i")" >"$dir.out" 2>&1 || status=$?
  report_match "$i" "$status"
}

# The line of match i from its output, and its state for the tables: its exit status, or
# "crashed" when a player crashed in a match that completed.
report_match() {
  local i="$1" status="$2"
  local dir="$out/match_$i"
  local result
  result="$(grep -E '^[A-Za-z0-9_-]+ [0-9]+ - [0-9]+ [A-Za-z0-9_-]+$' "$dir.out" | tail -n 1 || true)"
  local crashed
  crashed="$(grep -c 'crashed (exit status' "$dir.out" || true)"
  if [ "$crashed" -ne 0 ] && [ "$status" -eq 0 ]; then
    echo crashed >"$dir.status"
  else
    echo "$status" >"$dir.status"
  fi
  echo "match $i/$matches (seed $((seed + i - 1))$([ $((i % 2)) -eq 1 ] || echo ', sides swapped')): ${result:-no result} (exit $status, $crashed crashed)"
}

if [ -n "$hosts" ]; then
  # One job a match, on whichever host is free; its folder, output and exit status come back
  # (on this machine they are already in place).
  for i in $(seq 1 "$matches"); do
    q="$(printf '%q' "$out/match_$i")"
    echo "mkdir -p $(printf '%q' "$out") && { $(match_command "$i") >$q.out 2>&1; echo \$? >$q.exit; }"
  done | parallel --sshloginfile "$hosts" --jobs "$jobs" --return "$out/match_{#}" \
    --return "$out/match_{#}.out" --return "$out/match_{#}.exit" >/dev/null || true
  for i in $(seq 1 "$matches"); do
    status="$(cat "$out/match_$i.exit" 2>/dev/null || echo 255)"
    [ -e "$out/match_$i.out" ] || echo "no output came back from the host" >"$out/match_$i.out"
    report_match "$i" "$status"
  done
else
  running=0
  for i in $(seq 1 "$matches"); do
    play_match "$i" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
  wait
fi

python3 - "$out" "$matches" "$rival_desc" <<'PY'
import glob, json, math, os, re, sys

out, n, rival = sys.argv[1], int(sys.argv[2]), sys.argv[3]
ours = "Tarvilo"
# Two-sided 95 % quantiles of Student's t for 1 to 30 degrees of freedom; 1.96 beyond.
T95 = [12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228, 2.201, 2.179,
       2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064, 2.060,
       2.056, 2.052, 2.048, 2.045, 2.042]
COST = re.compile(r"^(\S+) [0-9]+ cpu ([0-9.]+) s, peak memory ([0-9]+) kB")
RES = re.compile(r"^\(main\) resources: cpu ([0-9.]+) s, peak memory ([0-9]+) kB, (-?[0-9]+) cycles")

rows, diffs = [], []
w = d = l = gf = ga = 0
failed = 0
cost = {}  # team -> {"cpu": s, "cycles": n, "peak_kb": max, "agents": n}
idle = {}  # team -> [idle cycles, play cycles, worst share]
for i in range(1, n + 1):
    mdir = os.path.join(out, "match_%d" % i)
    status = open(mdir + ".status").read().strip() if os.path.exists(mdir + ".status") else "?"
    summary = None
    if os.path.exists(os.path.join(mdir, "summary.json")):
        try:
            summary = json.load(open(os.path.join(mdir, "summary.json")))
        except ValueError:
            summary = None
    row = {"match": i, "exit": status, "dir": mdir}
    if status != "0":
        failed += 1
    if summary and "score" in summary:
        left, right = summary.get("left"), summary.get("right")
        sl, sr = summary["score"]
        us_left = left == ours
        f, a = (sl, sr) if us_left else (sr, sl)
        row.update({"left": left, "right": right, "score": [sl, sr], "for": f, "against": a})
        gf += f; ga += a; diffs.append(f - a)
        w += f > a; d += f == a; l += f < a
        for t in summary.get("stats", {}).get("teams", []):
            name = "Tarvilo" if t["name"] == ours else "rival"
            play = summary["stats"].get("play_on_cycles", 0)
            agg = idle.setdefault(name, [0, 0, 0.0])
            agg[0] += sum(t["cycles_without_body_command"].values())
            agg[1] += play * len(t["cycles_without_body_command"])
            agg[2] = max(agg[2], t.get("most_idle_share", 0.0))
    # What each agent cost: the launcher's reading of the players it stopped, and the last line
    # of those that ended on their own.
    def add_cost(name, cpu, kb, cycles):
        c = cost.setdefault(name, {"cpu": 0.0, "cycles": 0, "peak_kb": 0, "agents": 0})
        c["cpu"] += cpu; c["cycles"] += max(cycles, 0)
        c["peak_kb"] = max(c["peak_kb"], kb); c["agents"] += 1
    match_cycles = summary.get("cycles", 0) if summary else 0
    cost_file = os.path.join(mdir, "cost.txt")
    if os.path.exists(cost_file) and match_cycles > 0:
        for line in open(cost_file):
            m = COST.match(line)
            if m:
                add_cost("Tarvilo" if m.group(1) == ours else "rival", float(m.group(2)),
                         int(m.group(3)), match_cycles)
    for log in glob.glob(os.path.join(mdir, "*", "player_*.log")):
        team = os.path.basename(os.path.dirname(log))
        for line in open(log, errors="replace"):
            m = RES.match(line)
            if m:
                add_cost("Tarvilo" if team == ours else "rival", float(m.group(1)),
                         int(m.group(2)), int(m.group(3)))
    rows.append(row)

k = len(diffs)
mean = sum(diffs) / k if k else 0.0
half = 0.0
if k > 1:
    sd = math.sqrt(sum((x - mean) ** 2 for x in diffs) / (k - 1))
    half = (T95[k - 2] if k - 1 <= len(T95) else 1.96) * sd / math.sqrt(k)
teams = {}
for name in ("Tarvilo", "rival"):
    t = {}
    if name in cost and cost[name]["cycles"] > 0:
        c = cost[name]
        t["cpu_ms_per_agent_cycle"] = round(1000.0 * c["cpu"] / c["cycles"], 4)
        t["peak_memory_largest_agent_kb"] = c["peak_kb"]
        t["agents_measured"] = c["agents"]
    if name in idle and idle[name][1] > 0:
        t["cycles_without_body_command_pct"] = round(100.0 * idle[name][0] / idle[name][1], 2)
        t["worst_agent_without_body_command_pct"] = idle[name][2]
    teams[name] = t
result = {"rival": rival, "matches": n, "completed": k, "failed": failed, "wins": w, "draws": d,
          "losses": l, "goals_for": gf, "goals_against": ga,
          "mean_goal_difference": round(mean, 3), "ci95": [round(mean - half, 3), round(mean + half, 3)],
          "teams": teams, "per_match": rows}
json.dump(result, open(os.path.join(out, "tournament.json"), "w"), indent=1)

def fmt(t, key, unit=""):
    return ("%s%s" % (t[key], unit)) if key in t else "n/a"
md = ["# Tarvilo against %s: %d matches" % (rival, n), "",
      "| W | D | L | goals for | goals against | mean goal difference (95 % interval) |",
      "|---|---|---|---|---|---|",
      "| %d | %d | %d | %d | %d | %.2f (%.2f to %.2f) |" % (w, d, l, gf, ga, mean, mean - half, mean + half),
      "", "| team | CPU per agent and cycle | peak memory of the largest agent | cycles in play without a body command (all agents; worst agent) |",
      "|---|---|---|---|"]
for name in ("Tarvilo", "rival"):
    t = teams[name]
    md.append("| %s | %s | %s | %s; %s |" % (name, fmt(t, "cpu_ms_per_agent_cycle", " ms"),
              fmt(t, "peak_memory_largest_agent_kb", " kB"),
              fmt(t, "cycles_without_body_command_pct", " %"),
              fmt(t, "worst_agent_without_body_command_pct", " %")))
if failed:
    md += ["", "%d match(es) did not complete or had a crash; see the match folders." % failed]
open(os.path.join(out, "tournament.md"), "w").write("\n".join(md) + "\n")
print("\n".join(md))
print("\nTables:  %s, %s" % (os.path.join(out, "tournament.md"), os.path.join(out, "tournament.json")))
sys.exit(1 if failed else 0)
PY
