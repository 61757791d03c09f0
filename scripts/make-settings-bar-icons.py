#!/usr/bin/env python3
"""Writes the icons of the Compiler's settings bar into app_data/ as 19 x 19
RGBA PNG files: collapse and expand all, add and remove an atlas or a tree,
an atlas's own folder icon, and the effect-LOD and wind-LOD editors. Run from the repository root;
standard library only.
"""
import sys

from icon_drawing import box, filled, stroke, write_pngs

DARK = (40, 40, 40)
GREY = (150, 150, 150)
FOLDER = (220, 180, 80)
LEAF = (70, 160, 70)
TRUNK = (120, 80, 40)
PLUS = (40, 170, 60)
MINUS = (210, 60, 60)
BLUE = (70, 130, 220)


def rows(offset):
    # Three indented list rows, as the tree view shows them.
    return (stroke(GREY, (3, 4 + offset, 15, 4 + offset), width=0.7)
            + stroke(GREY, (6, 9 + offset, 16, 9 + offset), width=0.7))


def collapse_all():
    return box(DARK, 2, 2, 16, 16) + stroke(DARK, (5, 9, 13, 9), width=0.9)


def expand_all():
    return box(DARK, 2, 2, 16, 16) + stroke(DARK, (5, 9, 13, 9), (9, 5, 9, 13), width=0.9)


def folder():
    return filled(FOLDER, 2, 6, 14, 15) + filled(FOLDER, 2, 4, 7, 6) + box(DARK, 2, 6, 14, 15, width=0.5)


def tree():
    return (stroke(TRUNK, (7, 9, 7, 16), width=1.0)
            + [(LEAF, lambda x, y: max(0.0, ((x - 7) ** 2 + (y - 7) ** 2) ** 0.5 - 4.5), 0.5)])


def plus():
    return stroke(PLUS, (11, 14, 17, 14), (14, 11, 14, 17), width=1.0)


def minus():
    return stroke(MINUS, (11, 14, 17, 14), width=1.0)


def effect_lod():
    # Three steps going down, as the levels of detail drop their effects.
    return (filled(BLUE, 2, 4, 6, 16) + filled(BLUE, 8, 8, 12, 16) + filled(BLUE, 14, 12, 17, 16)
            + box(DARK, 2, 4, 6, 16, width=0.4))


def toggle_wind():
    return stroke(BLUE, (2, 6, 12, 6), (12, 6, 15, 4), (2, 10, 16, 10), (4, 14, 11, 14), (11, 14, 14, 16),
                  width=0.8)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "app_data"
    pictures = {
        "Settings Bar/collapseall.png": collapse_all(),
        "Settings Bar/expandall.png": expand_all(),
        "Settings Bar/folder.png": folder(),
        "Settings Bar/AddAtlas.png": plus() + folder(),
        "Settings Bar/RemoveAtlas.png": minus() + folder(),
        "Settings Bar/AddTree.png": plus() + tree(),
        "Settings Bar/RemoveTree.png": minus() + tree(),
        "Settings Bar/EffectLodAll.png": effect_lod(),
        "Tree Window ToolBar/toggle_wind.png": toggle_wind(),
    }
    write_pngs(root, 19, pictures)


if __name__ == "__main__":
    main()
