#!/usr/bin/env python3
"""Replays to an agent what a synchronous server told it, and prints what the agent decides.

  decisions.py replay PLAYER FORMATIONS DATA_DIR NR RECORDING

RECORDING (gzip) holds every datagram the server sent one player, one a line, as tarvilo_sim
--message-log writes them. The replay is the server's side of that exchange on its own: it sends
the recorded datagrams in order, and after each (think) waits for the agent's (done); it prints,
per (think), what the agent sent since the one before. The agent's decisions depend only on what
it is told and on its own seeded random stream, so a replay repeats exactly, whatever the
machine's load.
"""
import gzip
import resource
import select
import socket
import subprocess
import sys


def replay(player, formations, data_dir, nr, recording):
    with gzip.open(recording, "rt", encoding="latin-1") as f:
        messages = [line.rstrip("\n") for line in f if line.strip()]
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    port = sock.getsockname()[1]
    proc = subprocess.Popen([player, "-n", nr, "-t", "Tarvilo", "-h", "127.0.0.1", "-p", str(port),
                             "-f", formations], cwd=data_dir, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        def receive(timeout):
            ready, _, _ = select.select([sock], [], [], timeout)
            if not ready:
                raise SystemExit("replay: the agent (player %s) fell silent" % nr)
            data, addr = sock.recvfrom(65536)
            return data.rstrip(b"\0").decode("latin-1"), addr
        _, agent = receive(30)  # its registration
        thinks = 0
        sent = []
        for msg in messages:
            sock.sendto(msg.encode("latin-1") + b"\0", agent)
            if msg != "(think)":
                continue
            while True:
                text, agent = receive(30)
                # The cycle's commands and its (done) may share one datagram.
                if text.endswith("(done)"):
                    if text != "(done)":
                        sent.append(text[:-len("(done)")])
                    break
                sent.append(text)
            print("%d %s" % (thinks, "".join(sent)))
            thinks += 1
            sent = []
    finally:
        # Ended politely, an agent run under a profiler still writes its profile.
        proc.terminate()
        try:
            proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    # The agent's processor time (user and system) for the whole replay: a figure of its cost on
    # the same input every time, for comparing two builds.
    ru = resource.getrusage(resource.RUSAGE_CHILDREN)
    sys.stderr.write("player %s: cpu %.3f s (user %.3f, system %.3f) for %d thinks\n"
                     % (nr, ru.ru_utime + ru.ru_stime, ru.ru_utime, ru.ru_stime, thinks))


if __name__ == "__main__":
    if len(sys.argv) == 7 and sys.argv[1] == "replay":
        replay(*sys.argv[2:])
    else:
        sys.exit(__doc__)
