#!/usr/bin/env python3
"""Writes the pictures of the Compiler's shader slider into
app_data/Settings Bar/ as RGBA PNG files: the three segment textures (high,
medium and low level; the slider stretches them over a segment) and the
marker with its highlighted form, 18 x 18 so that it covers the 16-pixel band
with one pixel to spare above and below. Run from the repository root;
standard library only.
"""
import os
import sys

from icon_drawing import segment_distance, write_png

SEGMENT = 16
MARKER = 18


def band(top, bottom):
    # A vertical ramp from the top colour to the bottom one, one mark a row.
    marks = []
    for y in range(SEGMENT):
        t = y / (SEGMENT - 1)
        rgb = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
        marks.append((rgb, lambda px, py, y=y: 0.0 if y <= py < y + 1 else 9.0, 0.5))
    return marks


def marker(fill, edge):
    # A rounded upright handle with a dark groove down its middle.
    def handle(px, py):
        return segment_distance(px, py, 9.0, 4.5, 9.0, 13.5)
    return [(edge, handle, 4.5), (fill, handle, 3.5),
            (edge, lambda px, py: segment_distance(px, py, 9.0, 6.0, 9.0, 12.0), 0.6)]


def main():
    folder = os.path.join("app_data", "Settings Bar")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    write_png(os.path.join(folder, "ShaderHigh.png"), SEGMENT, SEGMENT, band((120, 200, 110), (60, 140, 55)))
    write_png(os.path.join(folder, "ShaderMedium.png"), SEGMENT, SEGMENT, band((230, 200, 100), (180, 140, 50)))
    write_png(os.path.join(folder, "ShaderLow.png"), SEGMENT, SEGMENT, band((200, 120, 100), (140, 70, 55)))
    write_png(os.path.join(folder, "ShaderCenter.png"), MARKER, MARKER, marker((215, 215, 215), (70, 70, 70)))
    write_png(os.path.join(folder, "ShaderCenterHighlight.png"), MARKER, MARKER,
              marker((255, 235, 150), (90, 70, 20)))


if __name__ == "__main__":
    main()
