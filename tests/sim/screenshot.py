#!/usr/bin/env python3
"""Checks where a colour is drawn on the replay's field canvas in a screenshot (PNG).

  screenshot.py at PNG RRGGBB X Y TOL SPREAD
      the pixels of exactly that colour (the middle of their bounding box) centre on the field point (X, Y) metres within TOL
      pixels, and none lies further than SPREAD pixels from their centre
  screenshot.py none PNG RRGGBB
      no pixel of that colour

The page draws 10 pixels a metre, 40 pixels from the canvas corner to the field's, the canvas
(1130 x 760) at the page's corner. Exit status 0 when the check holds.
"""
import struct
import sys
import zlib

CANVAS_W, CANVAS_H = 1130, 760


def pixels(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, w, h, bpp = 8, b'', 0, 0, 3
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and ctype in (2, 6), 'unexpected PNG format'
            bpp = 3 if ctype == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows


def find(path, colour):
    w, h, bpp, rows = pixels(path)
    want = bytes.fromhex(colour)
    # The field's canvas only: the browser's own controls below it are drawn too.
    return [(i, j) for j in range(min(h, CANVAS_H)) for i in range(min(w, CANVAS_W))
            if bytes(rows[j][i * bpp:i * bpp + 3]) == want]


def main(argv):
    if len(argv) == 7 and argv[0] == 'at':
        path, colour = argv[1], argv[2]
        x, y, tol, spread = (float(v) for v in argv[3:7])
        found = find(path, colour)
        want = (40 + (x + 52.5) * 10, 40 + (y + 34) * 10)
        if not found:
            print('FAIL: %s: nothing drawn in %s' % (path, colour))
            return 1
        # The middle of the bounding box: a thin antialiased ring keeps only some of its pixels
        # pure, and unevenly.
        xs, ys = [p[0] for p in found], [p[1] for p in found]
        cx, cy = (min(xs) + max(xs)) / 2 + 0.5, (min(ys) + max(ys)) / 2 + 0.5
        far = max((max(xs) - min(xs)) / 2, (max(ys) - min(ys)) / 2)
        print('%s: %s at (%.1f, %.1f) px, %d pixels, up to %.1f px from the centre; the log says (%.1f, %.1f)'
              % (path, colour, cx, cy, len(found), far, want[0], want[1]))
        if abs(cx - want[0]) > tol or abs(cy - want[1]) > tol or far > spread:
            print('FAIL: %s: %s is not where the log puts it' % (path, colour))
            return 1
        return 0
    if len(argv) == 3 and argv[0] == 'none':
        found = find(argv[1], argv[2])
        if found:
            print('FAIL: %s: %d pixels of %s, first at %s' % (argv[1], len(found), argv[2], found[0]))
            return 1
        print('%s: nothing in %s' % (argv[1], argv[2]))
        return 0
    print(__doc__)
    return 2


sys.exit(main(sys.argv[1:]))
