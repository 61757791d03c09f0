#!/usr/bin/env python3
"""Writes the Tree generator icon into app_data/ as a TGA file.

32 x 32 true-colour image with alpha (uncompressed, origin at the bottom
left): the root generator's ground disc seen at an angle, with a brown trunk
and a round green crown standing on it. Run from the repository root;
standard library only.
"""
import math
import os
import sys

from icon_drawing import segment_distance, write_icon

GROUND = (110, 140, 70)
BROWN = (120, 78, 40)
GREEN = (60, 160, 60)
LEAF = (120, 210, 80)
NAME = "generator_tree.tga"


def ellipse_distance(px, py, cx, cy, rx, ry):
    """Signed distance to an axis-aligned ellipse, close enough for small shapes."""
    return (math.hypot((px - cx) / rx, (py - cy) / ry) - 1.0) * min(rx, ry)


def shapes():
    """(colour, distance function, half width) in drawing order."""
    return [
        (GROUND, lambda x, y: max(0.0, ellipse_distance(x, y, 16, 6, 13, 4)), 0.5),
        (BROWN, lambda x, y: segment_distance(x, y, 16, 6, 16, 18), 2.0),
        (GREEN, lambda x, y: max(0.0, math.hypot(x - 16, y - 21) - 8.0), 0.5),
        (LEAF, lambda x, y: max(0.0, math.hypot(x - 13, y - 23) - 3.0), 0.5),
    ]


def main(folder):
    write_icon(os.path.join(folder, NAME), shapes())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data")
