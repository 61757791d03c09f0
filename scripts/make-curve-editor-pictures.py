#!/usr/bin/env python3
"""Writes the pictures of the curve editor window as RGBA PNG files: the
parent level, cascade, preset list and pin pictures of its top bar into
app_data/Property Bar/, and one 24 x 16 picture per curve preset into
modeler/editor_ui/resources/ (compiled into the program as :/PRESET_...).
Run from the repository root; standard library only.
"""
import math
import os
import sys

from icon_drawing import segment_distance, triangle_distance, write_png

DARK = (40, 40, 40)
GREY = (110, 110, 110)
GREEN = (0, 150, 0)
BLUE = (0, 150, 200)
RED = (200, 40, 40)

# Preset number -> (resource name, control points (x, y, tangent x, tangent y, length)).
PRESETS = {
    1: ("PRESET_MAX", [(0, 1, 1, 0, 0), (1, 1, 1, 0, 0)]),
    2: ("PRESET_MIN", [(0, 0, 1, 0, 0), (1, 0, 1, 0, 0)]),
    3: ("PRESET_LINEAR_GROWTH", [(0, 0, 1, 0, 0), (1, 1, 1, 0, 0)]),
    4: ("PRESET_LINEAR_DECAY", [(0, 1, 1, 0, 0), (1, 0, 1, 0, 0)]),
    5: ("PRESET_EXP_GROWTH", [(0, 0, 1, 0, 0.5), (1, 1, 0.25, 1, 0.75)]),
    6: ("PRESET_EXP_DECAY", [(0, 1, 0.25, -1, 0.5), (1, 0, 1, 0, 0.5)]),
    7: ("PRESET_RISE", [(0, 0, 1, 0, 0), (1, 0.5, 1, 0, 0)]),
    8: ("PRESET_DROOP", [(0, 1, 1, 0, 0), (1, 0.5, 1, 0, 0)]),
    9: ("PRESET_ROUND", [(0, 0, 0.1, 0.98, 0.25), (0.5, 1, 1, 0, 0.4), (1, 0, 0.1, -0.98, 0.25)]),
    10: ("PRESET_BELL", [(0, 0, 1, 0, 0.5), (0.5, 1, 1, 0, 0.2), (1, 0, 1, 0, 0.5)]),
    11: ("PRESET_S_CURVE", [(0, 0, 1, 0, 0.45), (1, 1, 1, 0, 0.45)]),
    12: ("PRESET_CONICAL", [(0, 0, 0.11, 0.99, 0.1), (0.2, 1, 1, 0, 0.2), (1, 0, 0.707, -0.707, 0.1)]),
    13: ("PRESET_FADE_IN_OUT", [(0, 0, 1, 0, 0.1), (0.2, 1, 1, 0, 0.1), (0.8, 1, 1, 0, 0.1), (1, 0, 1, 0, 0.1)]),
}


def curve_samples(points, steps=24):
    """Points along the cubic segments between the control points."""
    out = []
    for (x0, y0, tx0, ty0, l0), (x1, y1, tx1, ty1, l1) in zip(points, points[1:]):
        n0 = math.hypot(tx0, ty0) or 1.0
        n1 = math.hypot(tx1, ty1) or 1.0
        c0 = (x0 + l0 * tx0 / n0, y0 + l0 * ty0 / n0)
        c1 = (x1 - l1 * tx1 / n1, y1 - l1 * ty1 / n1)
        for i in range(steps + 1):
            t = i / steps
            a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
            out.append((a * x0 + b * c0[0] + c * c1[0] + d * x1, a * y0 + b * c0[1] + c * c1[1] + d * y1))
    return out


def polyline(samples, colour, half, left, top, width, height):
    """The curve's unit square mapped onto the picture rectangle (y up)."""
    pts = [(left + x * width, top + (1 - y) * height) for x, y in samples]
    # Segments of no length (joints, flat tangents) draw nothing.
    pts = [p for i, p in enumerate(pts) if i == 0 or p != pts[i - 1]]
    return [(colour, lambda x, y, a=a, b=b: segment_distance(x, y, *a, *b), half) for a, b in zip(pts, pts[1:])]


def preset(points):
    frame = [((150, 150, 150), lambda x, y: segment_distance(x, y, 1.5, 14.5, 22.5, 14.5), 0.4)]
    return frame + polyline(curve_samples(points), BLUE, 0.9, 2, 2, 20, 12)


def parent_curve():
    """A trunk with a branch whose size follows a curve along it."""
    return [
        (GREY, lambda x, y: segment_distance(x, y, 4, 15, 4, 1), 1.0),
        (GREY, lambda x, y: segment_distance(x, y, 4, 9, 9, 4), 0.8),
    ] + polyline(curve_samples(PRESETS[5][1]), GREEN, 0.8, 6, 7, 9, 8)


def cascade():
    """Three steps falling to the right."""
    return [(DARK, lambda x, y, s=s: segment_distance(x, y, 2 + 4 * s, 3 + 4 * s, 6 + 4 * s, 3 + 4 * s), 0.8)
            for s in range(3)] + [
        (DARK, lambda x, y, s=s: segment_distance(x, y, 6 + 4 * s, 3 + 4 * s, 6 + 4 * s, 7 + 4 * s), 0.8)
        for s in range(2)]


def presets_title():
    """A small curve above a list arrow."""
    return polyline(curve_samples(PRESETS[9][1]), BLUE, 0.9, 2, 2, 20, 9) + [
        (DARK, lambda x, y: triangle_distance(x, y, (9, 12), (15, 12), (12, 15)), 0.3)]


def pin():
    """A push pin leaning to the lower left."""
    return [
        (RED, lambda x, y: math.hypot(x - 10, y - 5), 3.5),
        (RED, lambda x, y: segment_distance(x, y, 6, 6, 9, 9), 1.6),
        (DARK, lambda x, y: segment_distance(x, y, 2, 14, 7, 9), 0.7),
    ]


# relative path -> (width, height, marks)
BAR_PICTURES = {
    "Property Bar/ParentCurve.png": (16, 16, parent_curve),
    "Property Bar/Cascade.png": (16, 16, cascade),
    "Property Bar/Presets.png": (24, 16, presets_title),
    "Property Bar/pin.png": (16, 16, pin),
}


def main(app_data, resources):
    for relative, (width, height, marks) in BAR_PICTURES.items():
        path = os.path.join(app_data, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, width, height, marks())
    os.makedirs(resources, exist_ok=True)
    for name, points in PRESETS.values():
        write_png(os.path.join(resources, name + ".png"), 24, 16, preset(points))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data",
         sys.argv[2] if len(sys.argv) > 2 else "modeler/editor_ui/resources")
