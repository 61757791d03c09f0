#!/usr/bin/env python3
"""Writes app_data/lightmap_grid.tga, the grid the lightmap-density view shows.

A 128 x 128 true-colour image (run-length encoded, origin at the bottom left)
of 16 x 16 texel cells in two alternating greys, each cell framed by a dark
line on its left and bottom edges, so that repeating the image keeps every
cell framed and the texel density of the lightmap reads at a glance. Run from
the repository root; standard library only.
"""
import os
import struct
import sys

SIZE = 128
CELL = 16
LIGHT = (200, 200, 200)
DARK = (150, 150, 150)
LINE = (70, 70, 70)


def colour(x, y):
    if x % CELL == 0 or y % CELL == 0:
        return LINE
    return LIGHT if (x // CELL + y // CELL) % 2 == 0 else DARK


def encode_row(pixels):
    """Run-length packets of one row: runs of equal pixels, or raw stretches."""
    out = bytearray()
    i = 0
    while i < len(pixels):
        run = 1
        while i + run < len(pixels) and run < 128 and pixels[i + run] == pixels[i]:
            run += 1
        if run > 1:
            out.append(0x80 | (run - 1))
            out += bytes(pixels[i])
            i += run
            continue
        start = i
        while i < len(pixels) and i - start < 128 and (i + 1 >= len(pixels) or pixels[i + 1] != pixels[i]):
            i += 1
        out.append(i - start - 1)
        for p in pixels[start:i]:
            out += bytes(p)
    return out


def main(folder):
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, SIZE, SIZE, 24, 0)
    body = bytearray()
    for y in range(SIZE):
        # Targa stores blue, green, red.
        body += encode_row([colour(x, y)[::-1] for x in range(SIZE)])
    with open(os.path.join(folder, "lightmap_grid.tga"), "wb") as out:
        out.write(header + bytes(body))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data")
