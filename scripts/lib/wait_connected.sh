# shellcheck shell=bash
# Sourced by the scripts that start a team.
#
# A player registers after a wait of half a second per place before it, counted from its own
# start; on a busy machine a player slow to start would lose its place (and its shirt number) to
# the next. So a team is started one player after another, each once the one before has opened
# its socket, which it does just before that wait: the waits then run in order.

# The sockets a process has open, one "socket:[inode]" a line.
sockets_of() { find "/proc/$1/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null || true; }

# wait_connected PID: returns once the process PID has a socket open of its own (not one it got
# from this shell), has ended, or after 10 s.
wait_connected() {
  local pid="$1" inherited _
  inherited="$(sockets_of $$)"
  for _ in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || return 0
    if sockets_of "$pid" | grep -qvxF -f <(printf '%s\n' "$inherited"); then return 0; fi
    sleep 0.05
  done
}
