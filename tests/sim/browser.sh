# Headless Chromium for the replay tests; sourced by them after they set $work (a scratch folder).
#
#   shoot PAGE FRAGMENT PNG      screenshot of the page opened at the fragment, into $work/PNG
#   dom PAGE FRAGMENT            the page's text after its script ran, on standard output
#
# Chromium comes from Debian's chromium package (scripts/install_deps.sh installs it); without it
# a test fails rather than pass unseen.
browser=""
for b in chromium chromium-browser; do
  if command -v "$b" >/dev/null; then
    browser="$(command -v "$b")"
    break
  fi
done
if [ -z "$browser" ]; then
  echo "FAIL: chromium is not installed; run scripts/install_deps.sh (Debian package chromium)" >&2
  exit 1
fi
command -v python3 >/dev/null || { echo "FAIL: python3 is not installed; run scripts/install_deps.sh" >&2; exit 1; }

browser_run() {  # browser_run PROFILE ARGS...
  local profile="$1"
  shift
  timeout 60 "$browser" --headless --no-sandbox --disable-gpu --disable-background-networking \
    --disable-component-update --no-first-run --disable-sync --user-data-dir="$work/profile-$profile" \
    --hide-scrollbars --window-size=1200,900 --virtual-time-budget=3000 "$@" 2>"$work/chromium.log" || {
    echo "FAIL: chromium did not finish" >&2
    tail -n 20 "$work/chromium.log" >&2
    exit 1
  }
}
shoot() {
  browser_run "${3%.png}" --screenshot="$work/$3" "file://$1#$2" >/dev/null
  [ -s "$work/$3" ] || { echo "FAIL: no screenshot" >&2; tail -n 20 "$work/chromium.log" >&2; exit 1; }
}
dom() {
  browser_run dom --dump-dom "file://$1#$2"
}
