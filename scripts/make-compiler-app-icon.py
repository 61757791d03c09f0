"""Draws app_data/app.ico, the Compiler's window icon: a 32 x 32 atlas page
(a dark square with four packed tiles and a small tree on the first), as a
Windows icon with one 32-bit entry (BGRA rows bottom up and an empty AND
mask). Standard library only.
"""
import os
import struct

from icon_drawing import SIZE, pixel, segment_distance, triangle_distance


def box_distance(px, py, x0, y0, x1, y1):
    dx = max(x0 - px, 0.0, px - x1)
    dy = max(y0 - py, 0.0, py - y1)
    return (dx * dx + dy * dy) ** 0.5


MARKS = [
    ((40, 44, 52), lambda x, y: box_distance(x, y, 2, 2, 30, 30), 1.0),
    ((64, 128, 72), lambda x, y: box_distance(x, y, 5, 5, 15, 15), 0.5),
    ((196, 150, 60), lambda x, y: box_distance(x, y, 17, 5, 27, 15), 0.5),
    ((70, 110, 170), lambda x, y: box_distance(x, y, 5, 17, 15, 27), 0.5),
    ((150, 150, 150), lambda x, y: box_distance(x, y, 17, 17, 27, 27), 0.5),
    ((120, 80, 40), lambda x, y: segment_distance(x, y, 10, 14, 10, 11), 0.8),
    ((150, 220, 140), lambda x, y: triangle_distance(x, y, (10, 6), (6.5, 11.5), (13.5, 11.5)), 0.3),
]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    rows = b"".join(pixel(x, y, MARKS) for y in reversed(range(SIZE)) for x in range(SIZE))
    mask = bytes(SIZE // 8 * SIZE)
    bitmap = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(rows) + len(mask), 0, 0, 0, 0)
    image = bitmap + rows + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    with open(os.path.join(root, "app_data", "app.ico"), "wb") as out:
        out.write(header + entry + image)


if __name__ == "__main__":
    main()
