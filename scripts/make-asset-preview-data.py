#!/usr/bin/env python3
"""Writes the files the asset previews read from app_data/:

- "Asset Bars/sphere.obj": the colour-set sphere, radius 0.8 around the
  origin, with normals and texture coordinates;
- "Asset Bars/mesh_visual_aids.tga": the alignment figure laid over a mesh,
  a 32 x 128 picture of a centre line with ticks and an up arrow (drawn in
  black through its alpha);
- "VRT.png": the 64 x 64 mark shown for meshes loaded as run-time models.

Run from the repository root; standard library only.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import icon_drawing  # noqa: E402

SEGMENTS = 24
RINGS = 16
RADIUS = 0.8


def write_sphere(path):
    lines = ["# colour-set preview sphere"]
    for ring in range(RINGS + 1):
        theta = math.pi * ring / RINGS
        for segment in range(SEGMENTS + 1):
            phi = 2.0 * math.pi * segment / SEGMENTS
            n = (math.sin(theta) * math.cos(phi), math.sin(theta) * math.sin(phi), math.cos(theta))
            lines.append("v %.6f %.6f %.6f" % tuple(RADIUS * c for c in n))
            lines.append("vn %.6f %.6f %.6f" % n)
            lines.append("vt %.6f %.6f" % (segment / SEGMENTS, 1.0 - ring / RINGS))
    row = SEGMENTS + 1
    for ring in range(RINGS):
        for segment in range(SEGMENTS):
            a = ring * row + segment + 1
            b, c, d = a + 1, a + row + 1, a + row
            # Counter-clockwise seen from outside; the poles' degenerate halves are left out.
            if ring != 0:
                lines.append("f %d/%d/%d %d/%d/%d %d/%d/%d" % (a, a, a, d, d, d, b, b, b))
            if ring != RINGS - 1:
                lines.append("f %d/%d/%d %d/%d/%d %d/%d/%d" % (b, b, b, d, d, d, c, c, c))
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def line(ax, ay, bx, by):
    return lambda px, py: icon_drawing.segment_distance(px, py, ax, ay, bx, by)


def write_alignment(path):
    black = (0, 0, 0)
    marks = [(black, line(16, 4, 16, 116), 1.0)]
    marks += [(black, line(10, y, 22, y), 0.75) for y in range(8, 116, 16)]
    marks += [(black, line(16, 124, 8, 112), 1.0), (black, line(16, 124, 24, 112), 1.0)]
    icon_drawing.write_tga(path, 32, 128, marks)


def write_logo(path):
    """A small tree in a ring on a white disc."""
    green, brown, white = (60, 160, 70), (120, 80, 40), (245, 245, 240)
    disc = lambda px, py: math.hypot(px - 32, py - 32)  # noqa: E731
    ring = lambda px, py: abs(math.hypot(px - 32, py - 32) - 29.0)  # noqa: E731
    crown = lambda px, py: max(abs(px - 32) - (52 - py) * 0.55, py - 52, 22 - py)  # noqa: E731
    marks = [(white, disc, 30.0), (green, ring, 1.5), (green, crown, 0.5), (brown, line(32, 12, 32, 22), 3.0)]
    icon_drawing.write_png(path, 64, 64, marks, y_up=True)


def main(root):
    bars = os.path.join(root, "app_data", "Asset Bars")
    os.makedirs(bars, exist_ok=True)
    write_sphere(os.path.join(bars, "sphere.obj"))
    write_alignment(os.path.join(bars, "mesh_visual_aids.tga"))
    write_logo(os.path.join(root, "app_data", "VRT.png"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
