#!/usr/bin/env python3
"""Writes the pictures of the shared editor widgets into app_data/ as RGBA PNG
files: the filter field's clear button, the colour picker's drag, reset,
eyedropper and selector-type buttons, the drag cursor of colour and asset
drags, the randomize button of seed rows and the variance mark of curve
fields. Run from the repository root; standard library only.
"""
import math
import os
import sys

from icon_drawing import arc_distance, segment_distance, triangle_distance, write_png

GREY = (110, 110, 110)
DARK = (40, 40, 40)
WHITE = (255, 255, 255)


def clear_button():
    """A grey disc with a white cross."""
    return [
        (GREY, lambda x, y: math.hypot(x - 6, y - 6), 5.5),
        (WHITE, lambda x, y: segment_distance(x, y, 3.8, 3.8, 8.2, 8.2), 0.8),
        (WHITE, lambda x, y: segment_distance(x, y, 8.2, 3.8, 3.8, 8.2), 0.8),
    ]


def drag():
    """Four arrows pointing out from the centre: the swatch can be moved."""
    marks = [(DARK, lambda x, y: segment_distance(x, y, 2, 8, 14, 8), 0.8),
             (DARK, lambda x, y: segment_distance(x, y, 8, 2, 8, 14), 0.8)]
    for tip, left, right in (((1, 8), (4, 5), (4, 11)), ((15, 8), (12, 5), (12, 11)),
                             ((8, 1), (5, 4), (11, 4)), ((8, 15), (5, 12), (11, 12))):
        marks.append((DARK, lambda x, y, t=tip, a=left, b=right: triangle_distance(x, y, t, a, b), 0.5))
    return marks


def undo():
    """A curved arrow turning back to the left."""
    return [
        (DARK, lambda x, y: arc_distance(x, y, 8.5, 9, 5, -math.pi * 0.9, math.pi * 0.5), 1.0),
        (DARK, lambda x, y: triangle_distance(x, y, (0.5, 7.5), (6.5, 3), (6.5, 10.5)), 0.5),
    ]


def eyedropper():
    """A pipette lying from the lower left to the upper right."""
    return [
        (DARK, lambda x, y: segment_distance(x, y, 10.5, 5.5, 13, 3), 2.2),
        (GREY, lambda x, y: segment_distance(x, y, 3, 13, 10, 6), 1.2),
        (DARK, lambda x, y: segment_distance(x, y, 8, 4, 12, 8), 0.9),
        ((40, 110, 220), lambda x, y: segment_distance(x, y, 2.5, 13.5, 4, 12), 1.0),
    ]


def colour_type():
    """Three overlapping colour dots: the picker's selector kinds."""
    return [
        ((220, 50, 40), lambda x, y: math.hypot(x - 5.5, y - 6), 4.0),
        ((60, 170, 60), lambda x, y: math.hypot(x - 10.5, y - 6), 4.0),
        ((50, 90, 220), lambda x, y: math.hypot(x - 8, y - 10.5), 4.0),
    ]


def drag_cursor():
    """An arrow cursor with a green plus badge: a copy drop."""
    arrow = ((1, 1), (1, 18), (12, 12))
    return [
        (DARK, lambda x, y: triangle_distance(x, y, *arrow), 1.2),
        (WHITE, lambda x, y: triangle_distance(x, y, (2.5, 4), (2.5, 15), (9.5, 11.2)), 0.3),
        (DARK, lambda x, y: segment_distance(x, y, 5, 14, 8, 21), 2.0),
        ((40, 150, 40), lambda x, y: max(abs(x - 24), abs(y - 24)), 6.0),
        (WHITE, lambda x, y: segment_distance(x, y, 20, 24, 28, 24), 1.0),
        (WHITE, lambda x, y: segment_distance(x, y, 24, 20, 24, 28), 1.0),
    ]


def dice():
    """A die showing five: a new random seed."""
    marks = [(DARK, lambda x, y: max(abs(x - 8), abs(y - 8)), 6.5),
             (WHITE, lambda x, y: max(abs(x - 8), abs(y - 8)), 5.3)]
    for cx, cy in ((5, 5), (11, 5), (8, 8), (5, 11), (11, 11)):
        marks.append((DARK, lambda x, y, a=cx, b=cy: math.hypot(x - a, y - b), 1.3))
    return marks


def variance_mark():
    """A small plus-minus sign at the left of a field."""
    return [
        (DARK, lambda x, y: segment_distance(x, y, 1.5, 3.5, 6.5, 3.5), 0.6),
        (DARK, lambda x, y: segment_distance(x, y, 4, 1, 4, 6), 0.6),
        (DARK, lambda x, y: segment_distance(x, y, 1.5, 7.5, 6.5, 7.5), 0.6),
    ]


# relative path -> (size, marks, opacity)
PICTURES = {
    "Property Bar/PropertyFilterClear.png": (12, clear_button, 1.0),
    "Asset Bars/drag_faded.png": (16, drag, 0.5),
    "Asset Bars/undo_faded.png": (16, undo, 0.5),
    "AppStyle/eyedropper.png": (16, eyedropper, 1.0),
    "AppStyle/ColorType.png": (16, colour_type, 1.0),
    "Cursors/dragdrop_true.png": (32, drag_cursor, 1.0),
    "Property Bar/RandomizeButton.png": (16, dice, 1.0),
    "Property Bar/VarianceIcon.png": (9, variance_mark, 1.0),
}


def main(folder):
    for relative, (size, marks, opacity) in PICTURES.items():
        path = os.path.join(folder, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, size, size, marks(), opacity)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data")
