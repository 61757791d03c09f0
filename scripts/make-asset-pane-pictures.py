#!/usr/bin/env python3
"""Writes the pictures of the asset panes and their add/remove dialog as RGBA
PNG files: the drag handle, copy/paste, lock and arrow pictures into
app_data/Asset Bars/, and the buttons compiled into the Modeler
(modeler/assetpanes/ui/resources/ASSET_*.png). Run from the repository root;
standard library only. The drag cursor comes from
make-editor-widget-pictures.py.
"""
import math
import os

from icon_drawing import arc_distance, segment_distance, triangle_distance, write_png

DARK = (40, 40, 40)
GREY = (120, 120, 120)
GREEN = (40, 150, 60)
GOLD = (200, 150, 40)


def box(x0, y0, x1, y1):
    """Distance to the outline of a rectangle."""
    return lambda x, y: min(segment_distance(x, y, x0, y0, x1, y0), segment_distance(x, y, x1, y0, x1, y1),
                            segment_distance(x, y, x1, y1, x0, y1), segment_distance(x, y, x0, y1, x0, y0))


def drag():
    """A hand-held sheet: a page with a folded corner and an arrow leaving it."""
    return [(GREY, box(6, 6, 20, 24), 1.0),
            (DARK, lambda x, y: segment_distance(x, y, 14, 16, 27, 16), 1.2),
            (DARK, lambda x, y: triangle_distance(x, y, (30, 16), (25, 11), (25, 21)), 0.5)]


def copy_paste():
    """Two overlapping pages."""
    return [(GREY, box(3, 3, 11, 13), 0.8), (DARK, box(7, 7, 15, 17), 0.8)]


def lock(closed):
    """A padlock, its shackle shut or open."""
    marks = [(GOLD if closed else GREY, box(4, 8, 12, 15), 1.2)]
    end = 0.0 if closed else -math.pi * 0.25
    marks.append((DARK, lambda x, y: arc_distance(x, y, 8, 8, 3, math.pi, end), 0.8))
    return marks


def arrow(up):
    """A short arrow up or down."""
    tip, back = (2.0, 14.0) if up else (14.0, 2.0)
    return [(DARK, lambda x, y: segment_distance(x, y, 8, back, 8, tip + (3 if up else -3)), 1.0),
            (DARK, lambda x, y: triangle_distance(x, y, (8, tip), (3, tip + (6 if up else -6)),
                                                 (13, tip + (6 if up else -6))), 0.5)]


def add_special():
    """A plus beside a picture frame."""
    return [(GREY, box(2, 4, 11, 13), 0.8),
            (GREEN, lambda x, y: segment_distance(x, y, 12, 3, 12, 11), 1.0),
            (GREEN, lambda x, y: segment_distance(x, y, 8, 7, 16, 7), 1.0)]


def reload_picture():
    """A circular arrow."""
    return [(DARK, lambda x, y: arc_distance(x, y, 8, 8, 5, -math.pi * 0.4, math.pi * 1.3), 1.0),
            (DARK, lambda x, y: triangle_distance(x, y, (13, 1), (14, 7), (8, 5)), 0.5)]


def main():
    bars = os.path.join("app_data", "Asset Bars")
    resources = os.path.join("modeler", "assetpanes", "ui", "resources")
    os.makedirs(resources, exist_ok=True)
    write_png(os.path.join(bars, "drag.png"), 32, 32, drag())
    write_png(os.path.join(bars, "copy_paste.png"), 18, 20, copy_paste())
    write_png(os.path.join(bars, "lock.png"), 16, 16, lock(True))
    write_png(os.path.join(bars, "empty_lock.png"), 16, 16, lock(False))
    # The colour-set pane's ambient lock, released.
    write_png(os.path.join(bars, "unlock.png"), 16, 16, lock(False))
    write_png(os.path.join(bars, "move_up.png"), 16, 16, arrow(True))
    write_png(os.path.join(bars, "move_down.png"), 16, 16, arrow(False))
    write_png(os.path.join(resources, "ASSET_DRAG.png"), 32, 32, drag())
    write_png(os.path.join(resources, "ASSET_COPY_PASTE.png"), 18, 20, copy_paste())
    write_png(os.path.join(resources, "ASSET_ADD_FILES.png"), 18, 16, add_special())
    write_png(os.path.join(resources, "ASSET_RELOAD.png"), 16, 16, reload_picture())
    write_png(os.path.join(resources, "ASSET_LOCK.png"), 16, 16, lock(True))
    write_png(os.path.join(resources, "ASSET_UNLOCK.png"), 16, 16, lock(False))


if __name__ == "__main__":
    main()
