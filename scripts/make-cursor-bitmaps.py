#!/usr/bin/env python3
"""Writes the navigation cursors of the Modeler into app_data/Cursors/ as
1-bit BMP pairs: "size_all" (four arrows, hot spot 13, 13) and "rotate" (a
circling arrow, hot spot 12, 12). In the picture a black pixel is drawn
black; in the mask a black pixel is opaque, so the shape gets a white rim one
pixel wide. Run from the repository root; standard library only.
"""
import math
import os
import struct
import sys

from icon_drawing import arc_distance, segment_distance, triangle_distance, pixel

SIZE = 32


def covered(marks, x, y):
    return pixel(x, y, marks)[3] >= 128


def write_bmp1(path, rows):
    """rows[y][x] true = palette 0 (black); stored bottom row first."""
    stride = (SIZE + 31) // 32 * 4
    data = b""
    for y in reversed(range(SIZE)):
        row = bytearray(stride)
        for x in range(SIZE):
            if not rows[y][x]:
                row[x // 8] |= 0x80 >> (x % 8)
        data += bytes(row)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 1, 0, len(data), 2835, 2835, 2, 2)
    with open(path, "wb") as out:
        out.write(header + info + palette + data)


def write_cursor(folder, name, marks):
    shape = [[covered(marks, x, y) for x in range(SIZE)] for y in range(SIZE)]
    # The mask is the shape grown by one pixel: the white rim.
    mask = [[any(shape[j][i] for j in range(max(0, y - 1), min(SIZE, y + 2))
                 for i in range(max(0, x - 1), min(SIZE, x + 2)))
             for x in range(SIZE)] for y in range(SIZE)]
    write_bmp1(os.path.join(folder, name + ".bmp"), shape)
    write_bmp1(os.path.join(folder, name + "_mask.bmp"), mask)


def line(ax, ay, bx, by, half=0.9):
    return ((0, 0, 0), lambda px, py: segment_distance(px, py, ax, ay, bx, by), half)


def head(a, b, c):
    return ((0, 0, 0), lambda px, py: triangle_distance(px, py, a, b, c), 0.5)


def size_all_marks():
    c = 13.5
    marks = [line(c, 3.0, c, 24.0), line(3.0, c, 24.0, c)]
    marks += [head((c, 1.0), (c - 4.0, 6.0), (c + 4.0, 6.0)),
              head((c, 26.0), (c - 4.0, 21.0), (c + 4.0, 21.0)),
              head((1.0, c), (6.0, c - 4.0), (6.0, c + 4.0)),
              head((26.0, c), (21.0, c - 4.0), (21.0, c + 4.0))]
    return marks


def rotate_marks():
    c, radius = 12.5, 8.0
    start, end = math.radians(-60.0), math.radians(200.0)
    marks = [((0, 0, 0), lambda px, py: arc_distance(px, py, c, c, radius, start, end), 1.0)]
    # The arrow head at the arc's end, pointing along the turning direction.
    ex, ey = c + radius * math.cos(end), c + radius * math.sin(end)
    tx, ty = -math.sin(end), math.cos(end)
    nx, ny = math.cos(end), math.sin(end)
    marks.append(head((ex + 4.5 * tx, ey + 4.5 * ty), (ex + 4.0 * nx, ey + 4.0 * ny),
                      (ex - 4.0 * nx, ey - 4.0 * ny)))
    # The centre dot marks the hot spot.
    marks.append(((0, 0, 0), lambda px, py: math.hypot(px - c, py - c), 1.3))
    return marks


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    folder = os.path.join(root, "app_data", "Cursors")
    os.makedirs(folder, exist_ok=True)
    write_cursor(folder, "size_all", size_all_marks())
    write_cursor(folder, "rotate", rotate_marks())


if __name__ == "__main__":
    main()
