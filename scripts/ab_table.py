#!/usr/bin/env python3
"""One table row per tournament of Tarvilo against another team: result, mean goal difference
with its 95 % interval, the duels and the faults, summed over the matches.

  scripts/ab_table.py [--name LABEL=DIR ...] DIR...

Each DIR is an --out folder of scripts/tournament.sh (its tournament.json and match_<i>/summary.json);
the row is labelled with the folder's name, or with LABEL for --name LABEL=DIR. Columns, Tarvilo
first and the rival after the slash: tackles, the rival's shots Tarvilo stopped, Tarvilo's passes
the rival intercepted, shots on goal; faults are Tarvilo's (free-kick faults, back passes, catch
faults, fouls, kicks in a stoppage). Prints a Markdown table.
"""

import json
import os
import sys

FAULTS = ["free_kick_faults", "back_passes", "catch_faults", "fouls", "kicks_in_stoppage"]
DUELS = ["tackles", "shots_stopped", "passes_intercepted", "shots_on_goal"]


def row(label, folder):
    t = json.load(open(os.path.join(folder, "tournament.json")))
    ours = {k: 0 for k in DUELS + FAULTS}
    theirs = {k: 0 for k in DUELS}
    for m in t["per_match"]:
        path = os.path.join(m["dir"], "summary.json")
        if not os.path.exists(path):
            continue
        for team in json.load(open(path))["stats"]["teams"]:
            mine = team["name"] == "Tarvilo"
            for k in DUELS:
                (ours if mine else theirs)[k] += team.get(k, 0)
            if mine:
                for k in FAULTS:
                    ours[k] += team.get(k, 0)
    lo, hi = t["ci95"]
    return "| %s | %d-%d-%d | %d-%d | %+.2f (%+.2f to %+.2f) | %s | %s |" % (
        label, t["wins"], t["draws"], t["losses"], t["goals_for"], t["goals_against"],
        t["mean_goal_difference"], lo, hi,
        " | ".join("%d / %d" % (ours[k], theirs[k]) for k in DUELS),
        "/".join(str(ours[k]) for k in FAULTS))


def main(argv):
    if not argv or argv[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if argv else 2
    rows = []
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--name":
            if not args or "=" not in args[0]:
                sys.stderr.write("ab_table.py: --name needs LABEL=DIR\n")
                return 2
            label, folder = args.pop(0).split("=", 1)
        else:
            label, folder = os.path.basename(os.path.normpath(a)), a
        if not os.path.exists(os.path.join(folder, "tournament.json")):
            sys.stderr.write("ab_table.py: %s holds no tournament.json\n" % folder)
            return 2
        rows.append(row(label, folder))
    print("| tactics | W-D-L | goals | mean goal difference (95 %) | tackles | shots stopped | "
          "passes intercepted by the rival | shots on goal | faults (fk/bp/catch/foul/stoppage) |")
    print("|---|---|---|---|---|---|---|---|---|")
    for r in rows:
        print(r)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
