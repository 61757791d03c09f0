"""Shared drawing of the small pictures of app_data: each a list of marks
(colour, distance function, half width) blended in order with antialiased
edges, written as true-colour TGA with alpha (uncompressed, origin at the
bottom left; the generator icons are 32 x 32) or as RGBA PNG. Standard
library only.
"""
import math
import os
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


def arc_distance(px, py, cx, cy, radius, start, end):
    """Distance to the circle arc from angle start to end (radians, counter-
    clockwise with y pointing down the picture, so angles run clockwise on
    screen)."""
    angle = math.atan2(py - cy, px - cx)
    span = (end - start) % (2.0 * math.pi)
    if (angle - start) % (2.0 * math.pi) <= span:
        return abs(math.hypot(px - cx, py - cy) - radius)
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (start, end)]
    return min(math.hypot(px - x, py - y) for x, y in ends)


def triangle_distance(px, py, a, b, c):
    """0 inside the triangle abc, else the distance to its edges."""
    def side(p, q):
        return (q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0])
    signs = [side(a, b), side(b, c), side(c, a)]
    if all(s >= 0 for s in signs) or all(s <= 0 for s in signs):
        return 0.0
    return min(segment_distance(px, py, *p, *q) for p, q in ((a, b), (b, c), (c, a)))


def stroke(colour, *segments, width=0.8):
    """Marks of line segments (x0, y0, x1, y1) of the given half width."""
    return [(colour, lambda x, y, s=s: segment_distance(x, y, *s), width) for s in segments]


def box(colour, x0, y0, x1, y1, width=0.7):
    """Marks of a rectangle's outline."""
    return stroke(colour, (x0, y0, x1, y0), (x1, y0, x1, y1), (x1, y1, x0, y1), (x0, y1, x0, y0), width=width)


def filled(colour, x0, y0, x1, y1):
    """A mark covering the rectangle."""
    return [(colour, lambda x, y: 0.0 if x0 <= x <= x1 and y0 <= y <= y1 else 9.0, 0.5)]


def write_pngs(root, size, pictures):
    """Square PNGs of the given size: pictures maps a path below root to
    its marks; missing folders are made."""
    for name, marks in pictures.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, size, size, marks)


def _png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, marks, opacity=1.0, y_up=False):
    """RGBA rows from the top down; y in the marks grows downward, or upward
    with y_up. opacity scales every pixel's alpha (the faded pictures)."""
    def rgba(x, y):
        b, g, r, a = pixel(x, height - 1 - y if y_up else y, marks)
        return bytes((r, g, b, int(round(a * opacity))))
    rows = b"".join(b"\x00" + b"".join(rgba(x, y) for x in range(width)) for y in range(height))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(_png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(_png_chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(_png_chunk(b"IEND", b""))
