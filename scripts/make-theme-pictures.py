#!/usr/bin/env python3
"""Writes the Modeler's theme into app_data/: the dark style sheet
"AppStyle_Dark.css", the document area's background
"Quellin/orvane_background_dark.png", the sub-window buttons of "AppStyle/"
(close, restore, minimize; 16 x 16) and the four Media icons (16 x 16).
Run from the repository root; standard library only.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from icon_drawing import triangle_distance, stroke, box, write_png

ROOT = "app_data"
LIGHT = (220, 220, 220)
WHITE = (255, 255, 255)


def disc(colour, cx, cy, radius):
    return [(colour, lambda x, y: max(0.0, math.hypot(x - cx, y - cy) - radius), 0.5)]


def rounded(colour, x0, y0, x1, y1, r):
    def distance(x, y):
        dx = max(x0 + r - x, 0.0, x - (x1 - r))
        dy = max(y0 + r - y, 0.0, y - (y1 - r))
        return max(0.0, math.hypot(dx, dy) - r)
    return [(colour, distance, 0.5)]


BUTTONS = {
    "AppStyle/close-button.png": stroke(LIGHT, (4.0, 4.0, 12.0, 12.0), (12.0, 4.0, 4.0, 12.0), width=1.0),
    "AppStyle/float-button.png": box(LIGHT, 6.0, 3.5, 12.5, 10.0)
    + box(LIGHT, 3.5, 6.5, 10.0, 12.5),
    "AppStyle/minimize.png": stroke(LIGHT, (4.0, 12.0, 12.0, 12.0), width=1.0),
}

MEDIA = {
    # A wing stroke over a blue disc.
    "twitter.png": disc((29, 155, 240), 8.0, 8.0, 7.5)
    + stroke(WHITE, (4.0, 9.0, 7.0, 11.0), (7.0, 11.0, 12.0, 5.5), width=0.9),
    # A play button.
    "youtube.png": rounded((220, 30, 30), 0.5, 2.5, 15.5, 13.5, 3.0)
    + [(WHITE, lambda x, y: triangle_distance(x, y, (6.0, 5.0), (6.0, 11.0), (11.0, 8.0)), 0.5)],
    # A leaf on its stem.
    "verdaxion.png": [((70, 150, 60), lambda x, y: max(0.0, math.hypot(x - 8.0, (y - 7.0) * 0.75) - 5.0), 0.5)]
    + stroke((60, 40, 20), (8.0, 9.0, 8.0, 15.0), width=0.8),
    # An "f" on a blue square.
    "facebook.png": rounded((59, 89, 152), 0.5, 0.5, 15.5, 15.5, 2.5)
    + stroke(WHITE, (9.0, 15.5, 9.0, 6.0), (9.0, 6.0, 11.5, 4.0), (6.5, 8.5, 11.5, 8.5), width=0.9),
}


def background_marks():
    """A pale tree in the middle of a transparent picture: trunk, boughs and
    a round crown of leaves."""
    grey = (120, 120, 120)
    marks = stroke(grey, (128.0, 190.0, 128.0, 110.0), width=5.0)
    marks += stroke(grey, (128.0, 140.0, 96.0, 104.0), (128.0, 128.0, 162.0, 96.0), width=2.5)
    for cx, cy, r in ((128, 80, 42), (92, 96, 28), (166, 92, 30), (110, 58, 26), (150, 60, 26)):
        marks += disc((112, 112, 112), cx, cy, r)
    return marks


STYLE_SHEET = """/* The Modeler's dark theme. Pictures are found relative to the
   application folder, the current folder while the theme is applied. */
QMainWindow, QDialog, QDockWidget, QMenuBar, QStatusBar, QWidget#MenuWrapper {
    background-color: #3a3a3a;
    color: #dcdcdc;
}
QMainWindow::separator {
    background-color: #2c2c2c;
    width: 4px;
    height: 4px;
}
QMenuBar::item {
    background: transparent;
    color: #dcdcdc;
}
QMenuBar::item:selected, QMenu::item:selected {
    background-color: #5a7896;
    color: #ffffff;
}
QMenu {
    background-color: #333333;
    color: #dcdcdc;
    border: 1px solid #222222;
}
QMenu::item:disabled, QMenuBar::item:disabled {
    color: #808080;
}
QMenu::separator {
    height: 1px;
    background: #505050;
}
QDockWidget::title {
    background-color: #2e2e2e;
    color: #dcdcdc;
}
QDockWidget::close-button, QDockWidget::float-button {
    background: transparent;
}
QDockWidget {
    titlebar-close-icon: url(../app_data/AppStyle/close-button.png);
    titlebar-normal-icon: url(../app_data/AppStyle/float-button.png);
}
QTabBar::tab {
    background-color: #2e2e2e;
    color: #c8c8c8;
    border: 1px solid #242424;
    padding: 2px 8px;
}
QTabBar::tab:selected {
    background-color: #4a4a4a;
    color: #ffffff;
}
QLineEdit, QTextEdit, QPlainTextEdit {
    background-color: #262626;
    color: #e6e6e6;
    border: 1px solid #1e1e1e;
}
QLabel, QAbstractButton, QCheckBox {
    color: #dcdcdc;
}
QToolTip {
    background-color: #202020;
    color: #e6e6e6;
    border: 1px solid #505050;
}
"""


def main():
    for name, marks in list(BUTTONS.items()) + list(MEDIA.items()):
        path = os.path.join(ROOT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, 16, 16, marks)
    os.makedirs(os.path.join(ROOT, "Quellin"), exist_ok=True)
    write_png(os.path.join(ROOT, "Quellin", "orvane_background_dark.png"), 256, 200, background_marks())
    with open(os.path.join(ROOT, "AppStyle_Dark.css"), "w", newline="\n") as out:
        out.write(STYLE_SHEET)


if __name__ == "__main__":
    main()
