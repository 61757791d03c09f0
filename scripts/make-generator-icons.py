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
import sys

from icon_drawing import segment_distance, write_icon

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


def main(folder):
    for name, flags in ICONS.items():
        write_icon(os.path.join(folder, name), marks(*flags))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data")
