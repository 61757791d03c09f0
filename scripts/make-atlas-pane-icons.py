#!/usr/bin/env python3
"""Writes the icons of the Compiler's atlas pane into app_data/ as 19 x 19
RGBA PNG files: the alpha display, the cutout display, the scale warnings
and the check marks of the cutout menu. Run from the repository root;
standard library only.
"""
import math
import sys

from icon_drawing import box, filled, stroke, triangle_distance, write_pngs

SIZE = 19
DARK = (40, 40, 40)
GREY = (150, 150, 150)
CYAN = (0, 190, 200)
ORANGE = (240, 140, 60)
RED = (220, 60, 60)
GREEN = (40, 160, 60)


def alpha():
    # A grey ramp from black to white with the letter A over it.
    ramp = [((int(255 * i / 14),) * 3, lambda x, y, i=i: 0.0 if 2 + i <= x < 3 + i and 3 <= y <= 16 else 9.0, 0.5)
            for i in range(15)]
    return ramp + box(DARK, 2, 3, 17, 16) + stroke(RED, (5, 14, 9.5, 5), (9.5, 5, 14, 14), (7, 11, 12, 11), width=1.0)


def cutout():
    # A leaf shape's outline in cyan around its triangles.
    a, b, c, d = (9.5, 2), (16, 10), (9.5, 17), (3, 10)
    return ([((200, 230, 200), lambda x, y: triangle_distance(x, y, a, b, c), 0.5),
             ((200, 230, 200), lambda x, y: triangle_distance(x, y, a, c, d), 0.5)]
            + stroke(CYAN, (a + b), (b + c), (c + d), (d + a), width=1.0) + stroke(GREY, (a + c), width=0.5))


def scale_warning():
    # A picture inside its room, the margin bands orange and red.
    return (filled(ORANGE, 2, 2, 17, 17) + filled(RED, 4, 4, 15, 15) + filled((240, 240, 240), 6, 6, 13, 13)
            + box(DARK, 2, 2, 17, 17))


def checked():
    return box(DARK, 3, 3, 16, 16) + stroke(GREEN, (5.5, 10, 8.5, 13.5), (8.5, 13.5, 14, 6), width=1.2)


def unchecked():
    return box(DARK, 3, 3, 16, 16)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "app_data"
    pictures = {
        "Settings Bar/Alpha.png": alpha(),
        "Settings Bar/cutout.png": cutout(),
        "Settings Bar/ScaleWarning.png": scale_warning(),
        "Tree Window ToolBar/checked.png": checked(),
        "Tree Window ToolBar/unchecked.png": unchecked(),
    }
    write_pngs(root, SIZE, pictures)


if __name__ == "__main__":
    main()
