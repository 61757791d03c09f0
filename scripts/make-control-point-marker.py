#!/usr/bin/env python3
"""Writes app_data/ControlPoint.png: the view's control-point marker.

A 32 x 32 RGBA image, white, whose alpha is a filled disc with a darker ring
and a soft edge, so the marker reads on light and dark backgrounds once the
view tints it. Run from the repository root; standard library only.
"""
import math
import struct
import sys
import zlib

SIZE = 32


def pixel(x, y):
    centre = (SIZE - 1) / 2.0
    radius = SIZE / 2.0 - 1.0
    distance = math.hypot(x - centre, y - centre)
    alpha = max(0.0, min(1.0, radius - distance + 0.5))
    # A ring just inside the rim is drawn darker, the inside bright.
    shade = 0.35 if distance > radius - 3.0 else 1.0
    value = int(round(255 * shade))
    return bytes((value, value, value, int(round(255 * alpha))))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main(path):
    rows = b"".join(b"\x00" + b"".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data/ControlPoint.png")
