#!/usr/bin/env python3
"""Writes the icons of the property bar's simple page into app_data/ as RGBA
PNG files: a coloured disc per button with a small white sign of what the
button does. Run from the repository root; standard library only.
"""
import math
import os
import sys

from icon_drawing import segment_distance, triangle_distance, write_png

WHITE = (255, 255, 255)


def lines(*segments, width=1.6):
    """White strokes given in a 40 x 40 frame."""
    return [(WHITE, lambda x, y, s=s: segment_distance(x, y, *s), width) for s in segments]


def dots(*centres, radius=2.2):
    return [(WHITE, lambda x, y, c=c: math.hypot(x - c[0], y - c[1]), radius) for c in centres]


def tree():
    return lines((20, 31, 20, 16), (20, 22, 13, 15), (20, 19, 27, 12), (20, 26, 27, 21))


def window():
    return lines((10, 12, 30, 12), (10, 12, 10, 28), (30, 12, 30, 28), (10, 28, 30, 28), (10, 16, 30, 16))


def wind():
    return lines((9, 15, 26, 15), (9, 21, 31, 21), (9, 27, 22, 27))


def wizard():
    return lines((11, 30, 25, 16), width=1.8) + dots((28, 12), (22, 10), (30, 19), radius=1.6)


def dice():
    return lines((11, 11, 29, 11), (29, 11, 29, 29), (29, 29, 11, 29), (11, 29, 11, 11)) + \
        dots((15, 15), (25, 15), (20, 20), (15, 25), (25, 25), radius=1.7)


def play():
    return [(WHITE, lambda x, y: triangle_distance(x, y, (15, 11), (15, 29), (29, 20)), 0.6)]


def book():
    return lines((20, 12, 20, 29), (20, 12, 10, 10), (10, 10, 10, 27), (10, 27, 20, 29),
                 (20, 12, 30, 10), (30, 10, 30, 27), (30, 27, 20, 29))


def folder():
    return lines((9, 14, 17, 14), (17, 14, 19, 17), (19, 17, 31, 17), (31, 17, 31, 29), (31, 29, 9, 29),
                 (9, 29, 9, 14))


def pen():
    return lines((12, 29, 28, 13), width=2.2) + lines((10, 31, 13, 28), width=1.2)


def curve():
    points = [(10 + i, 29 - 17 * math.sin(math.pi * i / 40.0)) for i in range(0, 21, 2)]
    return lines(*[(a[0], a[1], b[0], b[1]) for a, b in zip(points, points[1:])])


def arrows():
    return lines((10, 20, 28, 20), (22, 14, 28, 20), (22, 26, 28, 20), (10, 12, 20, 12), (10, 28, 20, 28))


def cube():
    return lines((12, 15, 20, 11), (20, 11, 28, 15), (28, 15, 28, 25), (28, 25, 20, 29), (20, 29, 12, 25),
                 (12, 25, 12, 15), (12, 15, 20, 19), (20, 19, 28, 15), (20, 19, 20, 29))


def pages():
    return lines((13, 10, 27, 10), (27, 10, 27, 30), (27, 30, 13, 30), (13, 30, 13, 10), (16, 16, 24, 16),
                 (16, 21, 24, 21), (16, 26, 21, 26))


def engine():
    return lines((11, 28, 20, 11), (20, 11, 29, 28), (14, 22, 26, 22))


def compass():
    return lines((20, 9, 20, 31), (9, 20, 31, 20)) + dots((20, 20), radius=3.0)


def cart():
    return lines((9, 12, 13, 12), (13, 12, 16, 24), (16, 24, 28, 24), (28, 24, 30, 15), (30, 15, 14, 15)) + \
        dots((17, 29), (27, 29), radius=1.8)


def globe():
    return [(WHITE, lambda x, y: abs(math.hypot(x - 20, y - 20) - 10), 1.0)] + \
        lines((10, 20, 30, 20), (20, 10, 20, 30))


def growth():
    return lines((20, 31, 20, 14), (20, 14, 14, 20), (20, 14, 26, 20), (12, 31, 28, 31))


def icon(colour, glyph, size):
    scale = size / 40.0
    marks = [(colour, lambda x, y: math.hypot(x / scale - 20, y / scale - 20) * scale, size / 2.0 - 1.0)]
    for rgb, distance, half in glyph():
        marks.append((rgb, lambda x, y, d=distance: d(x / scale, y / scale) * scale, half * scale))
    return marks


GREEN, BLUE, TEAL, ORANGE, PURPLE, GREY = (70, 140, 70), (60, 110, 180), (40, 140, 150), (210, 120, 40), \
    (120, 80, 160), (110, 110, 110)

# relative path -> (colour, glyph, size)
ICONS = {
    "Simple Mode/icon_windowproperty.png": (BLUE, window, 40),
    "Simple Mode/icon_treeproperties.png": (GREEN, tree, 40),
    "Simple Mode/icon_windwizard.png": (TEAL, wizard, 40),
    "Simple Mode/icon_wind.png": (TEAL, wind, 40),
    "Simple Mode/icon_9.png": (ORANGE, dice, 40),
    "Simple Mode/icon_growthwizard.png": (GREEN, growth, 40),
    "Simple Mode/icon_1.png": (BLUE, book, 40),
    "Simple Mode/icon_2.png": (GREEN, folder, 40),
    "Simple Mode/icon_13.png": (ORANGE, play, 40),
    "Simple Mode/icon_4.png": (PURPLE, pen, 42),
    "Simple Mode/icon_5.png": (PURPLE, curve, 40),
    "Simple Mode/icon_6.png": (TEAL, arrows, 40),
    "Simple Mode/icon_7.png": (BLUE, cube, 40),
    "Simple Mode/icon_8.png": (GREY, pages, 40),
    "Simple Mode/icon_10.png": (ORANGE, cart, 40),
    "Simple Mode/icon_11.png": (GREEN, globe, 40),
    "Simple Mode/icon_12.png": (GREY, compass, 40),
    "Quellin/orvane_icon.png": (GREY, engine, 40),
}


def main(folder):
    for relative, (colour, glyph, size) in ICONS.items():
        path = os.path.join(folder, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, size, size, icon(colour, glyph, size), 1.0)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data")
