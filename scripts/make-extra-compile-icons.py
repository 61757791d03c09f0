#!/usr/bin/env python3
"""Writes the tool-button icons of the Compiler's extra shader compile
dialog into app_data/ as 19 x 19 RGBA PNG files: save, add and delete a
preset, browse for a folder and for a file. Run from the repository root;
standard library only.
"""
import sys

from icon_drawing import box, filled, stroke, triangle_distance, write_pngs

SIZE = 19
DARK = (40, 40, 40)
PAPER = (245, 245, 245)
BLUE = (60, 110, 200)
GREEN = (40, 160, 60)
RED = (220, 60, 60)
FOLDER = (235, 190, 80)


def save():
    # A disk: the body, its shutter and its label.
    return (filled(BLUE, 3, 3, 16, 16) + filled((200, 200, 210), 6, 3, 13, 7) + filled(PAPER, 5, 10, 14, 16)
            + box(DARK, 3, 3, 16, 16))


def add_only():
    return stroke(GREEN, (9.5, 3.5, 9.5, 15.5), (3.5, 9.5, 15.5, 9.5), width=1.4)


def delete():
    return stroke(RED, (4.5, 4.5, 14.5, 14.5), (14.5, 4.5, 4.5, 14.5), width=1.3)


def browse_folder():
    # A folder with its tab.
    return (filled(FOLDER, 2, 6, 17, 16) + filled(FOLDER, 2, 4, 8, 6) + box(DARK, 2, 6, 17, 16)
            + stroke(DARK, (2, 6, 2, 4), (2, 4, 8, 4), (8, 4, 9, 6), width=0.7))


def browse_file():
    # A page with a folded corner and lines of text.
    corner = (13, 2)
    return (filled(PAPER, 4, 2, 15, 17)
            + [((200, 200, 200), lambda x, y: triangle_distance(x, y, corner, (15, 4), (13, 4)), 0.5)]
            + stroke(DARK, (4, 2, 13, 2), (13, 2, 15, 4), (15, 4, 15, 17), (15, 17, 4, 17), (4, 17, 4, 2),
                     width=0.7)
            + stroke(BLUE, (6, 7, 13, 7), (6, 10, 13, 10), (6, 13, 11, 13), width=0.6))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "app_data"
    pictures = {
        "Tree Window ToolBar/save.png": save(),
        "Tree Window ToolBar/add_only.png": add_only(),
        "Tree Window ToolBar/delete.png": delete(),
        "Settings Bar/browse_folder.png": browse_folder(),
        "Settings Bar/browse_file.png": browse_file(),
    }
    write_pngs(root, SIZE, pictures)


if __name__ == "__main__":
    main()
