#!/usr/bin/env python3
"""Tunes Tarvilo's tactics (the rows of data/tactics/default.conf) by playing matches.

CMA-ES (Debian's python3-cmaes) proposes values for the chosen rows, each within its bounds; each
proposal is written as a tactics file and scored by whole synchronous matches on our simulator
(noise and heterogeneous player types on, as the simulator plays by default) against one or more
reference teams: Tarvilo with the built-in values, or with the tactics files given with
--reference. The matches of a proposal are played by scripts/tournament.sh, sides swapped every
other match, on the seeds written to the CSV; every proposal of a generation meets the same seeds,
so that they are compared on the same matches. The score is the mean goal difference over all of
a proposal's matches.

CMA-ES because the score is noisy, has no gradient, and each evaluation costs whole matches: it
needs few evaluations for a few dozen continuous values, keeps to box bounds, and its state (a
mean and a covariance) is small enough to save after every match and resume from.

  scripts/tune.py [options]

  --out DIR            folder of the run (default logs/tuning/<date-time>); a folder holding a
                       state file is resumed where it stopped
  --rows KEY,KEY,...   the rows to tune (default: a subset that shapes the play, see DEFAULT_ROWS;
                       "all" for every row)
  --generations G      generations to run (default 20)
  --population N       proposals per generation (default: CMA-ES's own for the number of rows)
  --sigma S            first step size, as a share of each row's range (default 0.2)
  --matches M          matches of a proposal against each reference (default 2: both sides)
  --half-time S        halves of S seconds of simulated time (default 300)
  --seed N             seed of the optimiser and of the first match (default 1)
  --reference FILE     a reference team's tactics file (may be repeated; default: the built-in
                       values)
  --start FILE         a tactics file to start from: the search begins at its values of the
                       tuned rows, and every proposal keeps its values of the other rows
                       (default: the built-in values)
  --hosts FILE         spread the matches over the machines of FILE (as tournament.sh: one host a
                       line, ":" this machine)
  -j J                 matches played at once (on each host with --hosts; default 1)
  --build-dir DIR      the programs' build folder (default build/release)
  --no-build           use the programs as they are
  -h, --help           this text

The folder gets: state.pkl (to resume), evaluations.csv (one line per proposal: its score,
results, seeds and values), best.conf (the best proposal as a whole tactics file), score.png
(the score over the evaluations), proposals/ and matches/. Ctrl-C stops; running the same command
again resumes.
"""

import os
import sys

# The usage above is the help, and needs none of the packages below.
if any(a in ("-h", "--help") for a in sys.argv[1:]):
    print(__doc__.strip())
    sys.exit(0)

try:
    import numpy as np
    from cmaes import CMA
    import matplotlib
except ImportError:
    # Debian's packages belong to the system's interpreter, which another python3 on the PATH
    # (a virtual environment, pyenv) does not see.
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and \
            os.path.exists("/usr/bin/python3") and not os.environ.get("TARVILO_TUNE_REEXEC"):
        os.environ["TARVILO_TUNE_REEXEC"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.stderr.write("tune.py: needs python3-cmaes, python3-numpy and python3-matplotlib "
                     "(scripts/install_deps.sh installs them)\n")
    sys.exit(2)

import argparse
import csv
import json
import math
import pickle
import re
import shlex
import signal
import subprocess
import textwrap
import time

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_CONF = os.path.join(ROOT, "data", "tactics", "default.conf")
STATE_VERSION = 1

# The rows that shape the play most: where the keeper guards, when field players walk back and
# how they mark, the striker's reach, the zones and thresholds of the choices, the kick-off.
DEFAULT_ROWS = [
    "keeper_guard_x", "keeper_guard_y",
    "field_walk_back_slack", "field_mark_ball_dist", "field_mark_near_goal_ball_dist",
    "field_mark_near_goal_agent_dist", "field_mark_ball_side_dist", "field_mark_bisector_dist",
    "field_position_rating_min", "striker_walk_back_slack", "striker_best_position_dist",
    "zone_box_dist", "zone_attack_dist", "zone_midfield_dist", "shot_rating_min",
    "pass_rating_min_attack", "pass_rating_min_midfield", "pass_rating_min_defence",
    "kick_off_pass_x", "kick_off_pass_y",
]
# The score of a proposal whose matches all failed: worse than any match could be.
FAILED_SCORE = -100.0

ROW_COMMENT = re.compile(r"^# \[([^,\]]+), ([^\]]+)\] (.*)$")
ROW_LINE = re.compile(r"^([a-z0-9_]+) : (\S+)$")


def read_table(path):
    """The rows of the documented tactics file: [(key, value, min, max, what)] in its order."""
    rows, bounds = [], None
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            m = ROW_COMMENT.match(line)
            if m:
                bounds = (float(m.group(1)), float(m.group(2)), m.group(3))
                continue
            m = ROW_LINE.match(line)
            if m and bounds:
                rows.append((m.group(1), float(m.group(2)), bounds[0], bounds[1], bounds[2]))
                bounds = None
    if not rows:
        sys.exit("tune.py: no rows in %s" % path)
    return rows


def read_values(path):
    """The values a tactics file sets, {key: value}: any file the player reads (comments and
    bounds optional)."""
    values = {}
    with open(path) as f:
        for line in f:
            m = ROW_LINE.match(line.strip())
            if m:
                try:
                    values[m.group(1)] = float(m.group(2))
                except ValueError:
                    sys.exit("tune.py: %s: %s is no number" % (path, line.strip()))
    return values


def write_tactics(path, table, values, header):
    """A whole tactics file in the documented form: every row, the tuned ones with their values."""
    # The player refuses any line longer than 255 characters, a comment too: the header (the
    # tuned rows' names, the references' paths) is wrapped.
    lines = ["# " + part for h in header
             for part in (textwrap.wrap(h, 98, break_long_words=False) or [""])] + [""]
    for key, default, lo, hi, what in table:
        lines.append("# [%s, %s] %s" % (fmt(lo), fmt(hi), what))
        lines.append("%s : %s" % (key, fmt(values.get(key, default))))
        lines.append("")
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(lines))
    os.replace(tmp, path)


def fmt(v):
    """The shortest text that reads back as exactly v."""
    text = repr(float(v))
    return text[:-2] if text.endswith(".0") else text


def save_state(out, state):
    tmp = os.path.join(out, "state.pkl.tmp")
    with open(tmp, "wb") as f:
        pickle.dump(state, f)
    os.replace(tmp, os.path.join(out, "state.pkl"))


def hms(seconds):
    seconds = int(max(0, seconds))
    return "%d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)


def parse_args(argv):
    p = argparse.ArgumentParser(prog="tune.py", description=__doc__.split("\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--out")
    p.add_argument("--rows")
    p.add_argument("--generations", type=int, default=20)
    p.add_argument("--population", type=int)
    p.add_argument("--sigma", type=float, default=0.2)
    p.add_argument("--matches", type=int, default=2)
    p.add_argument("--half-time", type=int, default=300)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--reference", action="append", default=[])
    p.add_argument("--start")
    p.add_argument("--hosts")
    p.add_argument("-j", type=int, default=1, dest="jobs")
    p.add_argument("--build-dir", default=os.path.join(ROOT, "build", "release"))
    p.add_argument("--no-build", action="store_true")
    a = p.parse_args(argv)
    for name in ("generations", "matches", "half_time", "jobs"):
        if getattr(a, name) < 1:
            p.error("--%s needs a whole number of at least 1" % name.replace("_", "-"))
    if a.population is not None and a.population < 4:
        p.error("--population needs at least 4: CMA-ES learns from the better half of them")
    if not 0 < a.sigma <= 1:
        p.error("--sigma is a share of each row's range: above 0, at most 1")
    if a.seed < 1:
        p.error("--seed needs a whole number of at least 1")
    for f in a.reference + ([a.hosts] if a.hosts else []) + ([a.start] if a.start else []):
        if not os.path.isfile(f):
            p.error("cannot read %s" % f)
    a.reference = [os.path.abspath(f) for f in a.reference]
    a.hosts = os.path.abspath(a.hosts) if a.hosts else None
    a.start = os.path.abspath(a.start) if a.start else None
    a.build_dir = os.path.abspath(a.build_dir)
    return a


def build(args):
    subprocess.run(["bash", os.path.join(ROOT, "scripts", "install_deps.sh")], check=True)
    if not os.path.exists(os.path.join(args.build_dir, "build.ninja")):
        subprocess.run(["cmake", "-S", ROOT, "-B", args.build_dir, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", args.build_dir, "--target", "tarvilo_sim",
                    "tarvilo_player", "tarvilo_replay", "tarvilo_match_stats",
                    "tarvilo_idle_team"], check=True, stdout=subprocess.DEVNULL)


def play(args, state, proposal_file, name, generation):
    """Plays the proposal's matches against every reference; returns the evaluation's record."""
    totals = {"matches": 0, "wins": 0, "draws": 0, "losses": 0, "goals_for": 0,
              "goals_against": 0, "failed": 0}
    diffs, seeds = [], []
    references = state["references"] or [None]
    for r, ref in enumerate(references):
        # The same seeds for every proposal of a generation, new ones for the next generation.
        seed = state["seed"] + (generation * len(references) + r) * state["matches"]
        tdir = os.path.join(args.out, "matches", "%s_ref%d" % (name, r))
        cmd = ["bash", os.path.join(ROOT, "scripts", "tournament.sh"), "--no-build",
               "--build-dir", args.build_dir, "-n", str(state["matches"]), "-j", str(args.jobs),
               "--seed", str(seed), "--half-time", str(state["half_time"]), "--out", tdir,
               "--tactics", proposal_file]
        if ref:
            cmd += ["--rival-tactics", ref]
        if args.hosts:
            cmd += ["--hosts", args.hosts]
        with open(tdir + ".out", "w") as log:
            # In a session of its own, so that a stop ends the whole tournament (its matches, the
            # simulator and the players) and nothing is left playing.
            proc = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT,
                                    start_new_session=True)
            try:
                status = proc.wait()
            except BaseException:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                proc.wait()
                raise
        seeds.append("%d-%d" % (seed, seed + state["matches"] - 1))
        table = os.path.join(tdir, "tournament.json")
        if not os.path.exists(table):
            sys.stderr.write("tune.py: no result from %s (status %d); see %s.out\n"
                             % (" ".join(shlex.quote(c) for c in cmd), status, tdir))
            totals["failed"] += state["matches"]
            continue
        t = json.load(open(table))
        totals["failed"] += t["matches"] - t["completed"]
        for key in ("wins", "draws", "losses", "goals_for", "goals_against"):
            totals[key] += t[key]
        totals["matches"] += t["completed"]
        diffs += [m["for"] - m["against"] for m in t["per_match"] if "for" in m]
    totals["score"] = sum(diffs) / len(diffs) if diffs else FAILED_SCORE
    totals["seeds"] = " ".join(seeds)
    return totals


def write_outputs(args, state, table):
    evals = state["evals"]
    keys = state["rows"]
    with open(os.path.join(args.out, "evaluations.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["evaluation", "generation", "proposal", "score", "matches", "wins", "draws",
                    "losses", "goals_for", "goals_against", "failed", "seeds", "references",
                    "seconds"] + keys)
        refs = " ".join(os.path.relpath(r, ROOT) if r.startswith(ROOT) else r
                        for r in state["references"]) or "built-in"
        for i, e in enumerate(evals, 1):
            w.writerow([i, e["generation"] + 1, e["proposal"] + 1, "%.4f" % e["score"],
                        e["matches"], e["wins"], e["draws"], e["losses"], e["goals_for"],
                        e["goals_against"], e["failed"], e["seeds"], refs,
                        "%.1f" % e["seconds"]] + [fmt(e["values"][k]) for k in keys])
    if not evals:
        return
    best = max(range(len(evals)), key=lambda i: evals[i]["score"])
    b = evals[best]
    write_tactics(os.path.join(args.out, "best.conf"), table,
                  dict(state.get("base", {}), **b["values"]), [
        "Tactics found by scripts/tune.py: evaluation %d (generation %d), mean goal difference"
        " %.3f over %d matches (%d-%d-%d) against %s, seeds %s, halves of %d s."
        % (best + 1, b["generation"] + 1, b["score"], b["matches"], b["wins"], b["draws"],
           b["losses"], " ".join(state["references"]) or "the built-in values", b["seeds"],
           state["half_time"]),
        "Tuned rows: " + ", ".join(keys)])
    fig, ax = plt.subplots(figsize=(8, 4.5))
    xs = list(range(1, len(evals) + 1))
    scores = [e["score"] for e in evals]
    ax.scatter(xs, scores, s=12, label="proposal")
    running, best_so_far = [], -math.inf
    for s in scores:
        best_so_far = max(best_so_far, s)
        running.append(best_so_far)
    ax.step(xs, running, where="post", color="tab:red", label="best so far")
    per_gen = {}
    for e in evals:
        per_gen.setdefault(e["generation"], []).append(e["score"])
    gx, gy, n = [], [], 0
    for g in sorted(per_gen):
        n += len(per_gen[g])
        gx.append(n)
        gy.append(sum(per_gen[g]) / len(per_gen[g]))
    ax.plot(gx, gy, color="tab:green", marker="o", label="generation mean")
    ax.axhline(0, color="grey", linewidth=0.8)
    ax.set_xlabel("evaluation")
    ax.set_ylabel("mean goal difference")
    ax.set_title("Tactics tuning: %d rows, %d matches a proposal" %
                 (len(keys), state["matches"] * max(1, len(state["references"]))))
    ax.legend(loc="lower right")
    fig.tight_layout()
    fig.savefig(os.path.join(args.out, "score.png"), dpi=100)
    plt.close(fig)


def stop(signum, frame):
    raise KeyboardInterrupt


def main(argv):
    # A stop by the system (kill, the end of a batch job) ends the run as Ctrl-C does.
    signal.signal(signal.SIGTERM, stop)
    if signal.getsignal(signal.SIGINT) == signal.SIG_IGN:
        signal.signal(signal.SIGINT, stop)  # started in the background of a script
    args = parse_args(argv)
    table = read_table(DEFAULT_CONF)
    by_key = {r[0]: r for r in table}
    if not args.out:
        args.out = os.path.join(ROOT, "logs", "tuning", time.strftime("%Y%m%d-%H%M%S"))
    args.out = os.path.abspath(args.out)
    os.makedirs(os.path.join(args.out, "proposals"), exist_ok=True)
    os.makedirs(os.path.join(args.out, "matches"), exist_ok=True)
    state_file = os.path.join(args.out, "state.pkl")

    if os.path.exists(state_file):
        with open(state_file, "rb") as f:
            state = pickle.load(f)
        if state.get("version") != STATE_VERSION:
            sys.exit("tune.py: %s is from another version of the tuner" % state_file)
        state["generations"] = args.generations  # the budget may be extended on resume
        print("Resuming %s at generation %d of %d (%d evaluations done); the rows, references, "
              "population, matches and seeds of the first run stay"
              % (args.out, state["generation"] + 1, state["generations"], len(state["evals"])))
    else:
        if args.rows in (None, ""):
            keys = list(DEFAULT_ROWS)
        elif args.rows == "all":
            keys = [r[0] for r in table]
        else:
            keys = [k.strip() for k in args.rows.split(",") if k.strip()]
        unknown = [k for k in keys if k not in by_key]
        if unknown or len(set(keys)) != len(keys) or not keys:
            sys.exit("tune.py: --rows names no tactics row or names one twice: %s"
                     % ", ".join(unknown or keys))
        if len(keys) < 2:
            sys.exit("tune.py: --rows needs at least two rows (CMA-ES searches two dimensions or "
                     "more); tune one row by playing tournaments with tactics files")
        # The values the search starts from, and the proposals keep for the rows not tuned.
        base = read_values(args.start) if args.start else {}
        unknown = [k for k in base if k not in by_key]
        if unknown:
            sys.exit("tune.py: %s names rows the player does not know: %s"
                     % (args.start, ", ".join(unknown)))
        for k, v in base.items():
            if not by_key[k][2] <= v <= by_key[k][3]:
                sys.exit("tune.py: %s: %s %s is outside its bounds" % (args.start, k, fmt(v)))
        lo = np.array([by_key[k][2] for k in keys])
        hi = np.array([by_key[k][3] for k in keys])
        start = (np.array([base.get(k, by_key[k][1]) for k in keys]) - lo) / (hi - lo)
        # The search runs on each row's range scaled to 0..1, so that one step size fits all.
        opt = CMA(mean=start, sigma=args.sigma, bounds=np.array([[0.0, 1.0]] * len(keys)),
                  seed=args.seed, population_size=args.population)
        state = {"version": STATE_VERSION, "rows": keys, "lo": lo, "hi": hi, "optimizer": opt,
                 "generation": 0, "generations": args.generations, "pending": None,
                 "evals": [], "references": args.reference, "matches": args.matches,
                 "half_time": args.half_time, "seed": args.seed, "base": base}
        save_state(args.out, state)

    if not args.no_build:
        build(args)

    keys, lo, hi, opt = state["rows"], state["lo"], state["hi"], state["optimizer"]
    pop = opt.population_size
    total = state["generations"] * pop
    print("Tuning %d rows (%s), %d proposals a generation, %d generations, %d match(es) against "
          "each of %s; output in %s" % (
              len(keys), ", ".join(keys), pop, state["generations"], state["matches"],
              " ".join(state["references"]) or "the built-in values", args.out), flush=True)
    try:
        while state["generation"] < state["generations"]:
            g = state["generation"]
            if state["pending"] is None:
                state["pending"] = {"xs": [opt.ask() for _ in range(pop)], "scores": {}}
                save_state(args.out, state)
            pending = state["pending"]
            for k, x in enumerate(pending["xs"]):
                if k in pending["scores"]:
                    continue
                values = {key: float(min(h, max(l, l + xi * (h - l))))
                          for key, xi, l, h in zip(keys, x, lo, hi)}
                name = "gen%03d_%02d" % (g + 1, k + 1)
                path = os.path.join(args.out, "proposals", name + ".conf")
                write_tactics(path, table, dict(state.get("base", {}), **values),
                              ["Proposal %d of generation %d" % (k + 1, g + 1)])
                t0 = time.time()
                e = play(args, state, path, name, g)
                e.update({"generation": g, "proposal": k, "values": values,
                          "seconds": time.time() - t0})
                pending["scores"][k] = e["score"]
                state["evals"].append(e)
                save_state(args.out, state)
                write_outputs(args, state, table)
                done = len(state["evals"])
                mean_s = sum(v["seconds"] for v in state["evals"]) / done
                best = max(v["score"] for v in state["evals"])
                print("generation %d/%d, proposal %d/%d: score %+.3f (%d-%d-%d, goals %d-%d%s); "
                      "best so far %+.3f; %d/%d evaluations, time left about %s"
                      % (g + 1, state["generations"], k + 1, pop, e["score"], e["wins"],
                         e["draws"], e["losses"], e["goals_for"], e["goals_against"],
                         ", %d failed" % e["failed"] if e["failed"] else "", best, done, total,
                         hms(mean_s * (total - done))), flush=True)
            # CMA-ES minimises: the better the goal difference, the lower the value.
            opt.tell([(x, -pending["scores"][k]) for k, x in enumerate(pending["xs"])])
            state["generation"] += 1
            state["pending"] = None
            save_state(args.out, state)
    except KeyboardInterrupt:
        save_state(args.out, state)
        print("\nStopped; the same command resumes from %s" % args.out)
        return 130
    write_outputs(args, state, table)
    best = max(state["evals"], key=lambda e: e["score"])
    print("Done: best mean goal difference %+.3f (generation %d, proposal %d); best settings in "
          "%s, every evaluation in %s, the plot in %s" % (
              best["score"], best["generation"] + 1, best["proposal"] + 1,
              os.path.join(args.out, "best.conf"), os.path.join(args.out, "evaluations.csv"),
              os.path.join(args.out, "score.png")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
