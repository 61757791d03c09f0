#!/usr/bin/env python3
"""Writes the six spine generator icons into app_data/ as TGA files.

32 x 32 true-colour images with alpha (uncompressed, origin at the bottom
left), drawn from three marks the generation editor shows on a spine
generator: a brown branch stroke (branch geometry), a grey spine line (no
geometry), green fronds along the stroke (fronds) and green leaf dots at
their tips (leaf-style fronds). Run from the repository root; standard
library only.
"""
import math
import os
import struct
import sys

SIZE = 32
BROWN = (120, 78, 40)
GREY = (150, 150, 150)
GREEN = (60, 160, 60)
LEAF = (120, 210, 80)

# file name -> (branch, frond, leaf style)
ICONS = {
    "generator_branch.tga": (True, False, False),
    "generator_branch-frond-leaf.tga": (True, True, True),
    "generator_branch-frond.tga": (True, True, False),
    "generator_spine.tga": (False, False, False),
    "generator_frond_leaf.tga": (False, True, True),
    "generator_frond.tga": (False, True, False),
}


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def marks(branch, frond, leaf):
    """(colour, distance function, half width) in drawing order."""
    out = []
    stem_width = 2.5 if branch else 1.0
    out.append((BROWN if branch else GREY, lambda x, y: segment_distance(x, y, 16, 3, 16, 29), stem_width))
    if frond:
        for k, y0 in enumerate((8, 14, 20)):
            for side in (-1, 1):
                tip = (16 + side * 11, y0 + 6)
                out.append((GREEN, lambda x, y, y0=y0, tip=tip: segment_distance(x, y, 16, y0, tip[0], tip[1]), 1.5))
                if leaf:
                    out.append((LEAF, lambda x, y, tip=tip: math.hypot(x - tip[0], y - tip[1]), 2.2))
    return out


def pixel(x, y, shapes):
    colour, alpha = (0, 0, 0), 0.0
    for rgb, distance, half in shapes:
        a = max(0.0, min(1.0, half - distance(x + 0.5, y + 0.5) + 0.5))
        if a > 0.0:
            colour = tuple(int(round(c * a + o * (1.0 - a))) for c, o in zip(rgb, colour))
            alpha = a + alpha * (1.0 - a)
    return bytes((colour[2], colour[1], colour[0], int(round(255 * alpha))))


def write(path, flags):
    shapes = marks(*flags)
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, SIZE, SIZE, 32, 8)
    rows = b"".join(pixel(x, y, shapes) for y in range(SIZE) for x in range(SIZE))
    with open(path, "wb") as out:
        out.write(header + rows)


def main(folder):
    for name, flags in ICONS.items():
        write(os.path.join(folder, name), flags)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data")
