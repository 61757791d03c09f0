#!/usr/bin/env python3
"""Writes the subdivision generator icon into app_data/ as a TGA file.

32 x 32 true-colour image with alpha (uncompressed, origin at the bottom
left): a thick, rounded brown trunk with a side branch merged into it, the
smooth junction the subdivision generator grows. Run from the repository
root; standard library only.
"""
import math
import os
import struct
import sys

SIZE = 32
BROWN = (120, 78, 40)
LIGHT = (165, 118, 70)
NAME = "generator_subdiv.tga"


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def shapes():
    """(colour, distance function, half width) in drawing order."""
    return [
        (BROWN, lambda x, y: segment_distance(x, y, 14, 4, 14, 27), 4.5),
        (BROWN, lambda x, y: segment_distance(x, y, 14, 14, 26, 24), 3.0),
        # The junction filled in, rounded as the refined surface is.
        (BROWN, lambda x, y: math.hypot(x - 16, y - 16), 5.0),
        (LIGHT, lambda x, y: segment_distance(x, y, 12, 6, 12, 25), 1.0),
    ]


def pixel(x, y, marks):
    colour, alpha = (0, 0, 0), 0.0
    for rgb, distance, half in marks:
        a = max(0.0, min(1.0, half - distance(x + 0.5, y + 0.5) + 0.5))
        if a > 0.0:
            colour = tuple(int(round(c * a + o * (1.0 - a))) for c, o in zip(rgb, colour))
            alpha = a + alpha * (1.0 - a)
    return bytes((colour[2], colour[1], colour[0], int(round(255 * alpha))))


def main(folder):
    marks = shapes()
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, SIZE, SIZE, 32, 8)
    rows = b"".join(pixel(x, y, marks) for y in range(SIZE) for x in range(SIZE))
    with open(os.path.join(folder, NAME), "wb") as out:
        out.write(header + rows)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data")
