#!/usr/bin/env python3
"""Writes app_data/man.tga: the human figure that stands beside the 3D view's
height ruler for scale. A 64 x 128 white silhouette on transparency (the view
tints it with the grid colour), feet at 0.033 and the top of the head at
0.978 of the picture's height, as the view places the quad. Run from the
repository root; standard library only.
"""
import math
import os
import sys

from icon_drawing import segment_distance, write_tga

WIDTH = 64
HEIGHT = 128
WHITE = (255, 255, 255)
FEET = 0.033 * HEIGHT
TOP = 0.978 * HEIGHT
TALL = TOP - FEET


def at(fraction):
    """Height in the picture of a fraction of the figure's height."""
    return FEET + fraction * TALL


def limb(ax, ay, bx, by, half):
    return (WHITE, lambda x, y: segment_distance(x, y, ax, ay, bx, by), half)


def figure():
    cx = WIDTH / 2.0
    head = TALL / 16.0
    marks = [(WHITE, lambda x, y: math.hypot(x - cx, y - (TOP - head)), head)]
    marks.append(limb(cx, at(0.76), cx, at(0.56), 8.0))  # torso
    for side in (-1.0, 1.0):
        marks.append(limb(cx + side * 9.0, at(0.78), cx + side * 13.0, at(0.44), 3.0))  # arm
        marks.append(limb(cx + side * 4.5, at(0.52), cx + side * 7.0, at(0.02), 4.0))  # leg
    return marks


def main(root):
    write_tga(os.path.join(root, "app_data", "man.tga"), WIDTH, HEIGHT, figure())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
