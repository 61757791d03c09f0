#!/usr/bin/env python3
"""Writes the leaf, zone, proxy and cage generator icons into app_data/ as TGA files.

32 x 32 true-colour images with alpha (uncompressed, origin at the bottom
left), drawn from the marks the generation editor shows for each kind: a
green leaf on its stalk, a zone's disc seen at an angle (with a mesh block
on it for the mesh variant), a proxy's crossed billboard cards and a cage's
wire box. Run from the repository root; standard library only.
"""
import math
import os
import sys

from icon_drawing import segment_distance, write_icon

BROWN = (120, 78, 40)
GREEN = (60, 160, 60)
LEAF = (120, 210, 80)
ZONE = (90, 150, 200)
MESH = (200, 200, 210)
CARD = (160, 200, 120)
CAGE = (230, 150, 40)


def ellipse_distance(px, py, cx, cy, rx, ry):
    """Signed distance to an axis-aligned ellipse, close enough for thin outlines."""
    return (math.hypot((px - cx) / rx, (py - cy) / ry) - 1.0) * min(rx, ry)


def line(ax, ay, bx, by):
    return lambda x, y: segment_distance(x, y, ax, ay, bx, by)


def lines(points, closed=True):
    pairs = list(zip(points, points[1:] + points[:1] if closed else points[1:]))
    return [line(a[0], a[1], b[0], b[1]) for a, b in pairs]


def leaf():
    return [
        (BROWN, line(16, 3, 16, 10), 1.0),
        # The blade, filled: an ellipse leaning with the stalk.
        (GREEN, lambda x, y: max(0.0, ellipse_distance(x, y, 16, 18, 7, 11)), 0.5),
        (LEAF, line(16, 9, 16, 27), 0.7),
    ]


def zone(meshes):
    out = [(ZONE, lambda x, y: abs(ellipse_distance(x, y, 16, 11, 13, 5)), 1.2),
           (ZONE, lambda x, y: math.hypot(x - 16, y - 11), 1.5)]
    if meshes:
        box = [(10, 12), (22, 12), (22, 24), (10, 24)]
        out.append((MESH, lambda x, y: max(0.0, max(abs(x - 16) - 6, abs(y - 18) - 6)), 0.5))
        out += [(BROWN, d, 0.6) for d in lines(box) + [line(10, 12, 22, 24)]]
    return out


def proxy():
    front = [(6, 4), (26, 4), (26, 28), (6, 28)]
    side = [(16, 2), (16, 30)]
    out = [(CARD, lambda x, y: max(0.0, max(abs(x - 16) - 10, abs(y - 16) - 12)), 0.5)]
    out += [(GREEN, d, 0.8) for d in lines(front) + lines(side, closed=False)]
    out.append((BROWN, line(16, 4, 16, 14), 1.5))
    return out


def cage():
    near = [(5, 4), (21, 4), (21, 20), (5, 20)]
    far = [(11, 11), (27, 11), (27, 27), (11, 27)]
    edges = lines(near) + lines(far) + [line(a[0], a[1], b[0], b[1]) for a, b in zip(near, far)]
    return [(CAGE, d, 0.9) for d in edges]


ICONS = {
    "generator_leaf.tga": leaf,
    "generator_zone.tga": lambda: zone(False),
    "generator_zone_mesh.tga": lambda: zone(True),
    "generator_proxy.tga": proxy,
    "generator_cage.tga": cage,
}


def main(folder):
    for name, shapes in ICONS.items():
        write_icon(os.path.join(folder, name), shapes())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_data")
