# shellcheck shell=bash
# Sourced by the scripts that start a team.
#
# A player registers after a wait of half a second per place before it, counted from its own
# start; on a busy machine a player slow to start would lose its place (and its shirt number) to
# the next. So a team is started one player after another, each once the one before has opened
# its socket, which it does just before that wait: the waits then run in order.

# wait_connected PID: returns once the process PID has a socket open of its own, has ended, or
# after 10 s. A socket it got from this shell has the same number here, where it is a socket too.
# Builtins only, but for the pause, which is waited for with the builtin wait: a trapped signal
# (Ctrl-C) then runs its trap at once, not only after a command in the foreground has ended.
wait_connected() {
  local pid="$1" fd i
  for ((i = 0; i < 200; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    for fd in /proc/"$pid"/fd/*; do
      [ ! -S "$fd" ] || [ -S "/proc/$BASHPID/fd/${fd##*/}" ] || return 0
    done
    sleep 0.05 &
    wait "$!"
  done
}
