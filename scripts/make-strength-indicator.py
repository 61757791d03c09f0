#!/usr/bin/env python3
"""Writes app_data/StrengthIndicator.tga and app_data/StrengthIndicatorOutline.tga.

The tree window's slider and wind-gauge knobs: a 32 x 32 white disc with a
soft edge, and its ring alone, both uncompressed 32-bit TGA with alpha, so the
view tints them with the current colour. Run from the repository root;
standard library only.
"""
import math
import struct
import sys

SIZE = 32


def coverage(distance, radius):
    return max(0.0, min(1.0, radius - distance + 0.5))


def disc_alpha(x, y):
    centre = (SIZE - 1) / 2.0
    return coverage(math.hypot(x - centre, y - centre), SIZE / 2.0 - 1.0)


def ring_alpha(x, y):
    centre = (SIZE - 1) / 2.0
    distance = math.hypot(x - centre, y - centre)
    outer = coverage(distance, SIZE / 2.0 - 1.0)
    inner = coverage(distance, SIZE / 2.0 - 4.0)
    return max(0.0, outer - inner)


def write_tga(path, alpha):
    # Type 2 (uncompressed true colour), 32 bits, origin at the bottom left.
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, SIZE, SIZE, 32, 8)
    pixels = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            pixels += bytes((255, 255, 255, int(round(255 * alpha(x, y)))))
    with open(path, "wb") as out:
        out.write(header)
        out.write(bytes(pixels))


def main(folder):
    write_tga(folder + "/StrengthIndicator.tga", disc_alpha)
    write_tga(folder + "/StrengthIndicatorOutline.tga", ring_alpha)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data")
