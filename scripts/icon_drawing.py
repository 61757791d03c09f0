"""Shared drawing of the generator icons: 32 x 32 true-colour TGA images with
alpha (uncompressed, origin at the bottom left), each a list of marks
(colour, distance function, half width) blended in order with antialiased
edges. Standard library only.
"""
import math
import struct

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


def write_icon(path, marks):
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, SIZE, SIZE, 32, 8)
    rows = b"".join(pixel(x, y, marks) for y in range(SIZE) for x in range(SIZE))
    with open(path, "wb") as out:
        out.write(header + rows)
