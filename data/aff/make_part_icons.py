#!/usr/bin/env python3
"""Draws the 70 x 70 icons of the installed part templates into icons/*.png.

Each icon shows the part's arrangement: the part's frame, and its products as cells
stacked (vertical) or side by side (horizontal); a cell shows a picture (a large or a
small coloured square) above the lines of its name and price, or lines alone when the
part shows no pictures. Run once after changing a drawing (python3 make_part_icons.py).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(HERE, "..", "..", "platform", "tools"))

from pixelart import Canvas  # noqa: E402

WHITE = (255, 255, 255)
FRAME = (96, 96, 96)
PART = (246, 240, 228)
PICTURE = (191, 0, 0)
PICTURE_EDGE = (120, 0, 0)
TEXT = (40, 40, 40)
PRICE = (200, 60, 0)


def cell(c, x, y, w, h, picture):
    """One product: picture (0: none, 1: small, 2: large) above two lines of text."""
    c.frame(x, y, w, h, FRAME)
    inner = w - 4
    top = y + 2
    if picture:
        side = min(inner, h - 9) if picture == 2 else max(4, min(inner, h - 9) // 2)
        px = x + (w - side) // 2
        c.fill_rect(px, top, side, side, PICTURE)
        c.frame(px, top, side, side, PICTURE_EDGE)
        top += side + 2
    room = y + h - 2 - top
    if room >= 2:
        c.fill_rect(x + 2, top, inner, 1, TEXT)
    if room >= 4:
        c.fill_rect(x + 2, top + 2, max(2, inner * 2 // 3), 1, TEXT)
    if room >= 6:
        c.fill_rect(x + 2, top + 4, max(2, inner // 2), 1, PRICE)


def icon(direction, picture, count):
    c = Canvas(70, 70, WHITE)
    c.fill_rect(3, 3, 64, 64, PART)
    c.frame(3, 3, 64, 64, FRAME)
    if direction == "vertical":
        h = (60 - 2 * (count - 1)) // count
        for i in range(count):
            cell(c, 20, 5 + i * (h + 2), 30, h, picture)
    else:
        w = (60 - 2 * (count - 1)) // count
        for i in range(count):
            cell(c, 5 + i * (w + 2), 15, w, 40, picture)
    return c


ICONS = {
    "vertical-large.png": ("vertical", 2, 2),
    "vertical-small.png": ("vertical", 1, 3),
    "vertical-text.png": ("vertical", 0, 5),
    "horizontal-large.png": ("horizontal", 2, 3),
    "horizontal-small.png": ("horizontal", 1, 4),
    "horizontal-text.png": ("horizontal", 0, 4),
}

if __name__ == "__main__":
    for name, (direction, picture, count) in ICONS.items():
        icon(direction, picture, count).save_png(os.path.join(HERE, "icons", name))
