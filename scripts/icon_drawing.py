"""Shared drawing of the generator icons: 32 x 32 true-colour TGA images with
alpha (uncompressed, origin at the bottom left), each a list of marks
(colour, distance function, half width) blended in order with antialiased
edges; the same marks on images of any size as TGA or PNG. Standard library
only.
"""
import math
import struct
import zlib

SIZE = 32


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def pixel(x, y, marks):
    colour, alpha = (0, 0, 0), 0.0
    for rgb, distance, half in marks:
        a = max(0.0, min(1.0, half - distance(x + 0.5, y + 0.5) + 0.5))
        if a > 0.0:
            colour = tuple(int(round(c * a + o * (1.0 - a))) for c, o in zip(rgb, colour))
            alpha = a + alpha * (1.0 - a)
    return bytes((colour[2], colour[1], colour[0], int(round(255 * alpha))))


def write_tga(path, width, height, marks):
    """Rows from the bottom up, BGRA."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 8)
    rows = b"".join(pixel(x, y, marks) for y in range(height) for x in range(width))
    with open(path, "wb") as out:
        out.write(header + rows)


def write_icon(path, marks):
    write_tga(path, SIZE, SIZE, marks)


def _png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, marks):
    """Rows from the top down, RGBA; y in the marks still grows upward."""
    def rgba(x, y):
        b, g, r, a = pixel(x, y, marks)
        return bytes((r, g, b, a))
    rows = b"".join(b"\x00" + b"".join(rgba(x, height - 1 - y) for x in range(width)) for y in range(height))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(_png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(_png_chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(_png_chunk(b"IEND", b""))
