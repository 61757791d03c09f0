#!/usr/bin/env python3
"""Writes the subdivision generator icon into app_data/ as a TGA file.

32 x 32 true-colour image with alpha (uncompressed, origin at the bottom
left): a thick, rounded brown trunk with a side branch merged into it, the
smooth junction the subdivision generator grows. Run from the repository
root; standard library only.
"""
import math
import os
import sys

from icon_drawing import segment_distance, write_icon

BROWN = (120, 78, 40)
LIGHT = (165, 118, 70)
NAME = "generator_subdiv.tga"


def shapes():
    """(colour, distance function, half width) in drawing order."""
    return [
        (BROWN, lambda x, y: segment_distance(x, y, 14, 4, 14, 27), 4.5),
        (BROWN, lambda x, y: segment_distance(x, y, 14, 14, 26, 24), 3.0),
        # The junction filled in, rounded as the refined surface is.
        (BROWN, lambda x, y: math.hypot(x - 16, y - 16), 5.0),
        (LIGHT, lambda x, y: segment_distance(x, y, 12, 6, 12, 25), 1.0),
    ]


def main(folder):
    write_icon(os.path.join(folder, NAME), shapes())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data")
