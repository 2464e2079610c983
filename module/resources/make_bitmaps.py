#!/usr/bin/env python3
"""Draws the module's bitmap resources into bitmaps/*.png.

Run once after changing a drawing (python3 make_bitmaps.py); the PNG files are kept in
the source tree and compiled into the library through ModuleResources.qrc.

- 9028 (198 x 66): the large image list's fixed pictures, three 66 x 66 cells: a waiting
  mark (the word "loading" and three dots on a cyan field), a red cross, an empty black
  frame. Magenta is the transparent colour.
- 9029 (48 x 16): the same three for the small list; the waiting mark is three dots.
- 9034 (5 x 15, 16 colours): the arrow of the view menu button, a small black triangle
  pointing down near the bottom of a white field.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(HERE, "..", "..", "platform", "tools"))

from pixelart import STANDARD_16, Canvas  # noqa: E402

MAGENTA = (255, 0, 255)
CYAN = (0, 255, 255)
RED = (255, 0, 0)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
DARK_BLUE = (0, 0, 128)


def waiting_large(c, x0):
    c.fill_rect(x0 + 1, 1, 64, 64, CYAN)
    c.text(x0 + (66 - c.text_width("loading")) // 2, 20, "loading", DARK_BLUE)
    for i in range(3):
        c.disc(x0 + 21 + i * 12, 42, 3, DARK_BLUE)


def cross(c, x0, size, inset, pen):
    far = size - 1 - inset
    c.line(x0 + inset, inset, x0 + far, far, RED, pen)
    c.line(x0 + far, inset, x0 + inset, far, RED, pen)


def large_strip():
    c = Canvas(198, 66, MAGENTA)
    waiting_large(c, 0)
    cross(c, 66, 66, 12, 7)
    c.frame(132 + 1, 1, 64, 64, BLACK, 2)
    return c


def small_strip():
    c = Canvas(48, 16, MAGENTA)
    c.fill_rect(1, 1, 14, 14, CYAN)
    for i in range(3):
        c.fill_rect(3 + i * 4, 7, 2, 2, DARK_BLUE)
    cross(c, 16, 16, 3, 2)
    c.frame(32 + 1, 1, 14, 14, BLACK)
    return c


def view_menu_arrow():
    c = Canvas(5, 15, WHITE)
    c.art(0, 9, ["#####", ".###.", "..#.."], {"#": BLACK})
    return c


def main():
    out = os.path.join(HERE, "bitmaps")
    os.makedirs(out, exist_ok=True)
    large_strip().save_png(os.path.join(out, "9028.png"))
    small_strip().save_png(os.path.join(out, "9029.png"))
    view_menu_arrow().save_png(os.path.join(out, "9034.png"), STANDARD_16)


if __name__ == "__main__":
    main()
