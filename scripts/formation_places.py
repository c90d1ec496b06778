#!/usr/bin/env python3
"""Where a formations file puts our field players for the ball of a real server's game log.

    scripts/formation_places.py GAME_LOG.rcg SIDE FORMATIONS [FORMATIONS ...]

GAME_LOG is the real server's text game log (version 5 or 6, unpacked), SIDE the side our team
played (l or r). For every cycle of play the ball and the rivals stand where the log says, and
each formations file's open-play formation (2) gives the places of our ten field players as the
agent computes them (home plus attraction, behind the ball, the role's x range, at most 1.5 m
behind the offside line, y within 80 % of the field width). Printed per file: the share of the
cycles with the ball more than 16.5 m from our goal line in which a place lies deeper than the
goalkeeper's guard line (x = -40.95), how far the three most advanced places lie behind the
rival's offside line, and the length from the deepest place to the most advanced.

The places are the formation's intention only: the agent leaves them to mark, to go for the
ball, or when it is near enough; the match statistics' shape report measures where players
stood. This shows what the data asks for in situations of a match that was really played.
"""
import re
import sys

GUARD_LINE_X = -40.95
FAR_BALL_X = -52.5 + 16.5
MAX_Y = 0.5 * 0.8 * 68
OPEN_PLAY = 2

SHOW = re.compile(r'^\(show \d+ \(\(b\) (\S+) (\S+)')
PLAYER = re.compile(r'\(\((l|r) \d+\) \S+ \S+ (\S+) (\S+)')


def read_formation(path, number):
    rows = []
    with open(path) as f:
        for line in f:
            if line.strip() and not line.lstrip().startswith('#'):
                rows.append([float(x) for x in line.split()])
    for j in range(0, len(rows) - 8, 9):
        if int(rows[j][0]) == number:
            return rows[j + 1:j + 9]
    sys.exit('%s: no formation %d' % (path, number))


def place(formation, i, bx, by, max_x):
    hx, hy, roles, ax, ay, behind, min_x, top_x = formation
    r = int(roles[i])
    y = max(-MAX_Y, min(MAX_Y, hy[i] + ay[r] * by))
    x = hx[i] + ax[r] * bx
    if behind[r] == 1 and x > bx:
        x = bx
    if x > top_x[r]:
        x = top_x[r]
    elif x < min_x[r]:
        x = min_x[r]
    return min(x, max_x), y


def main():
    if len(sys.argv) == 2 and sys.argv[1] in ('-h', '--help'):
        print(__doc__.strip())
        return
    if len(sys.argv) < 4 or sys.argv[2] not in ('l', 'r'):
        sys.exit(__doc__)
    log, side, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    formations = [read_formation(f, OPEN_PLAY) for f in files]
    s = 1.0 if side == 'l' else -1.0  # our frame: our goal at x = -52.5
    mode = ''
    far = [0] * len(files)
    deeper = [0] * len(files)
    to_offside = [0.0] * len(files)
    length = [0.0] * len(files)
    cycles = 0
    with open(log, errors='replace') as f:
        for line in f:
            if line.startswith('(playmode'):
                mode = line.split()[2].rstrip(')')
                continue
            m = SHOW.match(line)
            if not m or mode != 'play_on':
                continue
            bx, by = s * float(m.group(1)), s * float(m.group(2))
            rivals = sorted((s * float(x) for p, x, _ in PLAYER.findall(line) if p != side),
                            reverse=True)
            offside = max(bx, 0.0, rivals[1] if len(rivals) > 1 else 0.0)
            cycles += 1
            for k, formation in enumerate(formations):
                xs = sorted((place(formation, i, bx, by, max(-0.5, offside - 1.5))[0]
                             for i in range(1, 11)), reverse=True)
                if bx > FAR_BALL_X:
                    far[k] += 1
                    deeper[k] += xs[-1] < GUARD_LINE_X
                to_offside[k] += offside - sum(xs[:3]) / 3
                length[k] += xs[0] - xs[-1]
    if cycles == 0:
        sys.exit('%s: no cycle of play' % log)
    for k, path in enumerate(files):
        print('%s: a place deeper than the guard line %.1f%% of %d cycles with the ball far out; '
              'forwards %.1f m behind the offside line; length %.1f m'
              % (path, 100.0 * deeper[k] / max(1, far[k]), far[k], to_offside[k] / cycles,
                 length[k] / cycles))


if __name__ == '__main__':
    main()
