#!/usr/bin/env bash
# Checks the documentation against the tree, so that what a newcomer reads stays true: every
# relative link in README.md and docs/*.md leads to a file (and to a heading, when it names one),
# every project path those pages name exists, every script in scripts/ answers --help with
# status 0 and names there every option its option loop accepts, and, given a build folder, every
# program built there answers its help with status 0.
#
#   scripts/docs_check.sh [--root DIR] [BUILD_DIR]
#
#   BUILD_DIR    also run the help of tarvilo_sim, tarvilo_player (-help x) and every tool built
#                in BUILD_DIR
#   --root DIR   check the project in DIR instead of this one
#   -h, --help   this text
#
# A path is a word that starts with one of the project's top folders (src/, sim/, tests/, data/,
# tools/, scripts/, docs/, .ci/); `*` in it, or a placeholder such as <date-time> or <N>, must
# match at least one file. Paths under build/ and logs/ are made by running things and are not
# checked. Exit status: 0 when everything holds, 1 when something does not (each fault one line),
# 2 for a usage error.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bdir=""
usage() { sed -n '8,/^[^#]/{/^#/p}' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case "$1" in
    --root)
      [ $# -ge 2 ] || { echo "docs_check.sh: --root needs a folder" >&2; exit 2; }
      root="$(cd "$2" && pwd)"
      shift 2
      ;;
    -h | --help) usage; exit 0 ;;
    -*) echo "docs_check.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
    *)
      [ -z "$bdir" ] || { echo "docs_check.sh: one build folder only" >&2; exit 2; }
      bdir="$(cd "$1" && pwd)"
      shift
      ;;
  esac
done

exec python3 - "$root" "$bdir" <<'PY'
import glob, os, re, subprocess, sys

root, bdir = sys.argv[1], sys.argv[2]
faults = []
def fault(msg):
    faults.append(msg)
    print("FAIL: " + msg)

# ---- pages: links and paths -------------------------------------------------------------------
pages = [p for p in [os.path.join(root, "README.md")] if os.path.exists(p)]
pages += sorted(glob.glob(os.path.join(root, "docs", "*.md")))

def slug(heading):
    # The anchor a Markdown renderer gives a heading: lower case, punctuation dropped, spaces to -.
    s = heading.strip().lower()
    s = re.sub(r"[^\w\- ]", "", s)
    return s.replace(" ", "-")

def anchors(path):
    found = set()
    in_code = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("```"):
            in_code = not in_code
        m = re.match(r"^(#+)\s+(.*?)\s*#*\s*$", line)
        if m and not in_code:
            found.add(slug(m.group(2)))
    return found

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
TOPS = ("src", "sim", "tests", "data", "tools", "scripts", "docs", r"\.ci")
PATH = re.compile(r"(?<![\w./~$-])((?:%s)/[\w.*<>/+-]*)" % "|".join(TOPS))

def exists(rel):
    pattern = re.sub(r"<[^<>/]*>", "*", rel)
    full = os.path.join(root, pattern)
    if "*" in pattern:
        return bool(glob.glob(full))
    return os.path.exists(full)

for page in pages:
    name = os.path.relpath(page, root)
    text = open(page, encoding="utf-8").read()
    for n, line in enumerate(text.split("\n"), 1):
        for target in LINK.findall(line):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                continue  # http:, mailto: and the like
            path, _, frag = target.partition("#")
            dest = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
            if not os.path.exists(dest):
                fault("%s:%d: the link %s leads nowhere" % (name, n, target))
            elif frag and dest.endswith(".md") and frag not in anchors(dest):
                fault("%s:%d: the link %s names no heading of %s" %
                      (name, n, target, os.path.relpath(dest, root)))
        for word in PATH.findall(line):
            rel = word.rstrip(".,:;")
            if not exists(rel):
                fault("%s:%d: %s does not exist" % (name, n, rel))

# ---- scripts: --help and the options they accept ----------------------------------------------
def run(cmd):
    try:
        p = subprocess.run(cmd, stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                           cwd=root, text=True, errors="replace")
        return p.returncode, p.stdout + p.stderr, p.stdout
    except subprocess.TimeoutExpired:
        return None, "", ""

# An arm of a case statement whose patterns are all options: `--seed | -s)`, continued lines joined.
ARM = re.compile(r"^[ \t]*(-[-\w]*[\w](?:[ \t]*\|[ \t]*-[-\w]*[\w])*)[ \t]*\)", re.M)
def options_accepted(source):
    source = source.replace("\\\n", " ")
    return {word.strip() for arm in ARM.findall(source) for word in arm.split("|")}

for script in sorted(glob.glob(os.path.join(root, "scripts", "*.sh")) +
                     glob.glob(os.path.join(root, "scripts", "*.py"))):
    name = os.path.relpath(script, root)
    source = open(script, encoding="utf-8").read()
    # A script that does not know --help would take it for work to do: it is not run.
    if "--help" not in source:
        fault("%s does not answer --help" % name)
        continue
    interpreter = "python3" if script.endswith(".py") else "bash"
    status, out, _ = run([interpreter, script, "--help"])
    if status != 0 or not out.strip():
        fault("%s --help ended with status %s%s" %
              (name, status, "" if out.strip() else " and no text"))
        continue
    if script.endswith(".sh"):
        for opt in sorted(options_accepted(source)):
            if not re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(opt), out):
                fault("%s accepts %s but its --help does not name it" % (name, opt))

# ---- programs of a build ----------------------------------------------------------------------
if bdir:
    progs = [(os.path.join(bdir, "sim", "tarvilo_sim"), ["--help"]),
             (os.path.join(bdir, "src", "tarvilo_player"), ["-help", "x"])]
    for tool in sorted(glob.glob(os.path.join(bdir, "tools", "*", "*"))):
        if os.path.isfile(tool) and os.access(tool, os.X_OK):
            progs.append((tool, ["--help"]))
    for prog, args in progs:
        name = os.path.relpath(prog, bdir)
        if not os.access(prog, os.X_OK):
            fault("%s is not built in %s" % (name, bdir))
            continue
        status, _, out = run([prog] + args)
        if status != 0 or not out.strip():
            fault("%s %s ended with status %s%s" % (name, " ".join(args), status,
                                                  "" if out.strip() else " and printed no usage"))

checked = "%d pages, the scripts' help" % len(pages)
if bdir:
    checked += ", the programs of %s" % bdir
if faults:
    print("docs_check: %d fault(s) in %s" % (len(faults), checked))
    sys.exit(1)
print("docs_check: %s: all hold" % checked)
PY
