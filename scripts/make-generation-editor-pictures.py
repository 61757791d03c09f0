#!/usr/bin/env python3
"""Writes the generation editor's pictures into app_data/: the 24 RGBA PNGs
it draws (ground, shadow, hover ring, link dot, indicators, hint arrow,
hand-drawn, target, lock, hidden and drop marks, the collapsed-group cards,
the three section icons with their hover variants, the crosshair and the
selection ring) and the two hand cursors of "Generation ToolBar" as 1-bit
BMP pairs (picture and mask, 32 x 32). Run from the repository root;
standard library only.
"""
import math
import os
import struct
import sys

from icon_drawing import segment_distance, triangle_distance, write_png

S = 64
C = (S - 1) / 2.0

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
DARK = (40, 44, 52)
YELLOW = (255, 220, 40)
ORANGE = (240, 140, 30)
GREEN = (70, 190, 90)
BLUE = (80, 150, 230)
RED = (220, 60, 50)
GREY = (150, 150, 160)
EARTH = (110, 84, 56)
GRASS = (96, 128, 70)


def disc(cx, cy, r):
    return lambda x, y: max(0.0, math.hypot(x - cx, y - cy) - r)


def circle(cx, cy, r):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r)


def line(ax, ay, bx, by):
    return lambda x, y: segment_distance(x, y, ax, ay, bx, by)


def tri(a, b, c):
    return lambda x, y: triangle_distance(x, y, a, b, c)


def box(x0, y0, x1, y1):
    def distance(x, y):
        dx = max(x0 - x, 0.0, x - x1)
        dy = max(y0 - y, 0.0, y - y1)
        return math.hypot(dx, dy)
    return distance


def ellipse(cx, cy, rx, ry):
    return lambda x, y: max(0.0, (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * min(rx, ry))


def arrows(colour):
    """Three arrows pointing right: the forces."""
    marks = []
    for y in (18, 32, 46):
        marks += [(colour, line(12, y, 44, y), 2.5), (colour, tri((40, y - 7), (40, y + 7), (54, y)), 0.5)]
    return marks


def mesh(colour):
    """A small triangle mesh: the mesh forces."""
    points = [(12, 50), (32, 50), (52, 50), (22, 32), (42, 32), (32, 14)]
    edges = [(0, 1), (1, 2), (0, 3), (1, 3), (1, 4), (2, 4), (3, 4), (3, 5), (4, 5)]
    marks = [(colour, line(*points[a], *points[b]), 2.0) for a, b in edges]
    return marks + [(colour, disc(x, y, 3.5), 0.5) for x, y in points]


def section(marks, backing):
    return [(backing, disc(C, C, 29), 0.5)] + marks


def group(colour, top):
    """Two stacked cards under a collapsed generator (64 x 32 pictures)."""
    if top:
        return [(DARK, box(10, 4, 54, 14), 2.0), (colour, box(12, 6, 52, 12), 1.0)]
    return [(DARK, box(6, 14, 58, 26), 2.0), (colour, box(8, 16, 56, 24), 1.0)]


PICTURES = {
    "generation_ground.png": (256, 64, [(EARTH, ellipse(127.5, 36, 120, 22), 0.5),
                                        (GRASS, ellipse(127.5, 30, 110, 14), 0.5)], 1.0),
    "generator_shadow.png": (S, S, [(BLACK, disc(C, C, 24), 6.0)], 0.6),
    "generator_ring.png": (S, S, [(WHITE, circle(C, C, 28), 2.5)], 1.0),
    "generator_link.png": (S, S, [(DARK, disc(C, C, 26), 0.5), (WHITE, disc(C, C, 20), 0.5)], 1.0),
    "ForceIndicator.png": (S, S, [(DARK, disc(C, C, 28), 0.5), (ORANGE, disc(C, C, 25), 0.5),
                                  (WHITE, line(18, C, 40, C), 3.0), (WHITE, tri((36, 20), (36, 43), (50, C)), 0.5)], 1.0),
    "NodeIndicator.png": (S, S, [(DARK, disc(C, C, 28), 0.5), (GREEN, disc(C, C, 25), 0.5),
                                 (WHITE, disc(C, C, 9), 0.5)], 1.0),
    "arrow.png": (S, S, [(WHITE, tri((8, 12), (56, 12), (C, 56)), 0.5)], 1.0),
    "generator_hand-drawn.png": (S, S, [(DARK, line(20, 46, 46, 20), 7.0), (YELLOW, line(22, 44, 44, 22), 4.5),
                                        (DARK, tri((14, 52), (20, 40), (26, 46)), 0.5)], 1.0),
    "generator_target.png": (S, S, [(RED, circle(26, 40, 12), 2.5), (RED, disc(26, 40, 4), 0.5)], 1.0),
    "generator_not_hand_drawn_source.png": (S, S, [(DARK, circle(C, 24, 12), 4.0), (DARK, box(16, 28, 48, 54), 1.5),
                                                   (YELLOW, box(18, 30, 46, 52), 0.5), (DARK, disc(C, 40, 3.5), 0.5)], 1.0),
    "generator_hidden.png": (S, S, [(DARK, disc(C, C, 28), 0.5), (GREY, ellipse(C, C, 22, 11), 0.5),
                                    (DARK, disc(C, C, 7), 0.5), (RED, line(12, 52, 52, 12), 3.0)], 0.75),
    "generator_drop.png": (S, S, [(WHITE, circle(C, C, 26), 2.0), (WHITE, line(C, 16, C, 44), 3.0),
                                  (WHITE, tri((18, 38), (46, 38), (C, 52)), 0.5)], 1.0),
    "generator_group_top.png": (S, 32, group(GREY, True), 1.0),
    "generator_group_top_selected.png": (S, 32, group(YELLOW, True), 1.0),
    "generator_group_bottom.png": (S, 32, group(GREY, False), 1.0),
    "generator_group_bottom_selected.png": (S, 32, group(YELLOW, False), 1.0),
    "mesh_force_icon.png": (S, S, section(mesh(WHITE), BLUE), 1.0),
    "mesh_force_icon_hover.png": (S, S, section(mesh(YELLOW), BLUE), 1.0),
    "force_icon.png": (S, S, section(arrows(WHITE), ORANGE), 1.0),
    "force_icon_hover.png": (S, S, section(arrows(YELLOW), ORANGE), 1.0),
    "collision_object_icon.png": (S, S, section([(WHITE, circle(C, C, 20), 2.5), (WHITE, ellipse(C, C, 20, 6), 0.0)], GREEN), 1.0),
    "collision_object_icon_hover.png": (S, S, section([(YELLOW, circle(C, C, 20), 2.5), (YELLOW, ellipse(C, C, 20, 6), 0.0)], GREEN), 1.0),
    "generator_crosshair.png": (S, S, [(WHITE, circle(C, C, 20), 2.0), (WHITE, line(C, 4, C, 24), 2.0),
                                       (WHITE, line(C, 40, C, 60), 2.0), (WHITE, line(4, C, 24, C), 2.0),
                                       (WHITE, line(40, C, 60, C), 2.0)], 1.0),
    "object_selected.png": (S, S, [(YELLOW, circle(C, C, 29), 3.0)], 1.0),
}


# The dock's button pictures, in "Generation ToolBar" (and the Add button's in
# "Tree Window ToolBar").
TOOLBAR = {
    "Generation ToolBar/actions.png": [(DARK, box(10, 12, 54, 20), 0.5), (DARK, box(10, 28, 54, 36), 0.5),
                                       (DARK, box(10, 44, 54, 52), 0.5), (WHITE, box(13, 15, 51, 17), 0.0),
                                       (WHITE, box(13, 31, 51, 33), 0.0), (WHITE, box(13, 47, 51, 49), 0.0)],
    "Generation ToolBar/randomize.png": [(DARK, box(8, 8, 56, 56), 2.0), (WHITE, box(10, 10, 54, 54), 0.5),
                                         (DARK, disc(20, 20, 5), 0.5), (DARK, disc(C, C, 5), 0.5),
                                         (DARK, disc(44, 44, 5), 0.5)],
    "Generation ToolBar/simplify.png": [(GREEN, tri((C, 6), (10, 40), (54, 40)), 0.5), (EARTH, box(28, 40, 36, 56), 0.5),
                                        (WHITE, box(16, 20, 48, 44), 0.0), (DARK, circle(C, 32, 26), 2.0)],
    "Generation ToolBar/target.png": [(RED, circle(C, C, 22), 3.0), (RED, circle(C, C, 12), 3.0),
                                      (RED, disc(C, C, 4), 0.5)],
    "Generation ToolBar/lock.png": [(DARK, circle(C, 24, 12), 4.0), (DARK, box(14, 28, 50, 56), 1.5),
                                    (YELLOW, box(16, 30, 48, 54), 0.5), (DARK, disc(C, 42, 4), 0.5)],
    "Tree Window ToolBar/add_icon.png": [(GREEN, disc(C, C, 28), 0.5), (WHITE, line(C, 16, C, 48), 3.5),
                                         (WHITE, line(16, C, 48, C), 3.5)],
}


# --- cursors -------------------------------------------------------------------------------------

def hand(fist):
    """Inside test of a simple hand, 32 x 32, y down: a palm, a thumb and
    either one raised finger (pointing) or a closed row of knuckles (grab)."""
    def inside(x, y, grow):
        px, py = x + 0.5, y + 0.5
        parts = [box(8, 16, 22, 29)]
        parts.append(line(8, 20, 4, 14))  # thumb
        if fist:
            parts += [line(9 + 4 * i, 14, 9 + 4 * i, 17) for i in range(4)]
        else:
            parts += [line(6.5, 2, 6.5, 18)] + [line(11 + 4 * i, 13, 11 + 4 * i, 17) for i in range(3)]
        widths = [0.0, 2.0] + [2.0] * (len(parts) - 2)
        return any(p(px, py) <= w + grow for p, w in zip(parts, widths))
    return inside


def write_bmp(path, bits):
    """1-bit BMP, 32 x 32, palette white then black; bits[y][x] set = black."""
    rows = b""
    for y in range(31, -1, -1):
        value = 0
        for x in range(32):
            if bits[y][x]:
                value |= 1 << (31 - x)
        rows += struct.pack(">I", value)
    palette = bytes((255, 255, 255, 0, 0, 0, 0, 0))
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, 32, 32, 1, 1, 0, len(rows), 2835, 2835, 2, 2)
    with open(path, "wb") as out:
        out.write(header + info + palette + rows)


def write_cursor(folder, name, fist):
    shape = hand(fist)
    outline = [[shape(x, y, 1.0) and not shape(x, y, 0.0) for x in range(32)] for y in range(32)]
    mask = [[shape(x, y, 1.0) for x in range(32)] for y in range(32)]
    # Black outline, white inside: picture bit set only on the outline.
    write_bmp(os.path.join(folder, name + ".bmp"), outline)
    write_bmp(os.path.join(folder, name + "_mask.bmp"), mask)


def main(folder):
    for name, (width, height, marks, opacity) in PICTURES.items():
        write_png(os.path.join(folder, name), width, height, marks, opacity)
    cursors = os.path.join(folder, "Generation ToolBar")
    os.makedirs(cursors, exist_ok=True)
    write_cursor(cursors, "hand_point", False)
    write_cursor(cursors, "hand_grab", True)
    for name, marks in TOOLBAR.items():
        os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
        write_png(os.path.join(folder, name), S, S, marks, 1.0)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "app_data"))
