#!/usr/bin/env python3
"""Writes app_data/background_gradient.png: the tree window's gradient.

A 256 x 256 opaque image whose colour runs from a pale sky at the top to a
darker grey-blue at the bottom, so a tree stands out against it; the window
stretches it over each viewport when the gradient preference is on. Run
from the repository root; standard library only.
"""
import os
import struct
import sys
import zlib

from icon_drawing import _png_chunk

SIZE = 256
TOP = (178, 196, 214)
BOTTOM = (72, 84, 98)


def row(y):
    t = y / (SIZE - 1)
    # Eased, so the bright part lasts longer above the horizon.
    t = t * t * (3.0 - 2.0 * t)
    colour = bytes(int(round(a + (b - a) * t)) for a, b in zip(TOP, BOTTOM))
    return b"\x00" + colour * SIZE


def main(folder):
    rows = b"".join(row(y) for y in range(SIZE))
    with open(os.path.join(folder, "background_gradient.png"), "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(_png_chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)))
        out.write(_png_chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(_png_chunk(b"IEND", b""))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data")
