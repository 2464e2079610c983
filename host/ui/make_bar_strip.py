#!/usr/bin/env python3
"""Draws the host's bar picture strip, bitmap 1835, into bitmaps/1835.png.

Run once after changing a picture (python3 make_bar_strip.py); the PNG file is kept in
the source tree and compiled into the host library through HostResources.qrc.

The strip holds the 16 x 16 pictures of the host's docking bars side by side, on the
grey RGB(227, 227, 227) that the bars' image list takes as its mask colour. A bar shows
the picture with its image number:
  0 page, 1 folder, 2 image, 3 link, 4 table, 5 form, 6 colours, 7 style,
  8 script, 9 site, 10 tag, 11 preview, 12 search, 13 affiliate, 14 history, 15 settings.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(HERE, "..", "..", "platform", "tools"))

from pixelart import Canvas  # noqa: E402

MASK = (227, 227, 227)
BLACK = (0, 0, 0)
DARK = (80, 80, 80)
GREY = (150, 150, 150)
WHITE = (255, 255, 255)
BLUE = (0, 70, 200)
SKY = (140, 185, 240)
RED = (210, 20, 20)
YELLOW = (250, 205, 40)
PALE = (255, 236, 150)
ORANGE = (235, 130, 0)
GREEN = (20, 150, 40)
BROWN = (150, 90, 30)
BEIGE = (235, 210, 160)

SIZE = 16


def page(c, x):
    c.fill_rect(x + 3, 1, 10, 14, WHITE)
    c.frame(x + 3, 1, 10, 14, DARK)
    for y in (4, 6, 8, 10):
        c.line(x + 5, y, x + 10, y, GREY)


def folder(c, x):
    c.fill_rect(x + 1, 3, 5, 2, YELLOW)
    c.fill_rect(x + 1, 4, 14, 10, YELLOW)
    c.fill_rect(x + 2, 6, 12, 7, PALE)
    c.frame(x + 1, 4, 14, 10, BROWN)


def image(c, x):
    c.fill_rect(x + 1, 2, 14, 12, SKY)
    c.disc(x + 11, 5, 1, YELLOW)
    for i in range(6):
        c.line(x + 2 + i, 12 - i, x + 12 - i, 12 - i, GREEN)
    c.frame(x + 1, 2, 14, 12, DARK)


def link(c, x):
    c.frame(x + 1, 3, 9, 6, BLUE, 2)
    c.frame(x + 6, 7, 9, 6, SKY, 2)


def table(c, x):
    c.fill_rect(x + 1, 2, 14, 12, WHITE)
    c.fill_rect(x + 1, 2, 14, 3, SKY)
    c.frame(x + 1, 2, 14, 12, DARK)
    for y in (5, 8, 11):
        c.line(x + 1, y, x + 14, y, GREY)
    for xx in (5, 10):
        c.line(x + xx, 2, x + xx, 13, GREY)


def form(c, x):
    c.fill_rect(x + 1, 3, 14, 4, WHITE)
    c.frame(x + 1, 3, 14, 4, DARK)
    c.fill_rect(x + 6, 9, 9, 5, GREY)
    c.frame(x + 6, 9, 9, 5, DARK)


def colours(c, x):
    c.disc(x + 8, 8, 6, BEIGE)
    c.ring(x + 8, 8, 6, BROWN)
    for dx, dy, col in ((5, 5, RED), (9, 4, BLUE), (11, 8, GREEN), (5, 10, YELLOW)):
        c.fill_rect(x + dx, dy, 2, 2, col)


def style(c, x):
    c.line(x + 13, 2, x + 7, 8, BROWN, 2)
    c.fill_rect(x + 3, 9, 4, 4, DARK)
    c.line(x + 2, 13, x + 4, 13, DARK)


def script(c, x):
    braces = ["..##....##..", ".#........#.", ".#........#.", "#..........#",
              ".#........#.", ".#........#.", "..##....##.."]
    c.art(x + 2, 4, braces, {"#": BLUE})
    c.fill_rect(x + 6, 7, 1, 1, DARK)
    c.fill_rect(x + 8, 7, 1, 1, DARK)


def site(c, x):
    c.disc(x + 8, 8, 6, SKY)
    c.fill_rect(x + 5, 5, 3, 3, GREEN)
    c.fill_rect(x + 9, 9, 3, 2, GREEN)
    c.ring(x + 8, 8, 6, BLUE)
    c.line(x + 2, 8, x + 14, 8, BLUE)
    c.line(x + 8, 2, x + 8, 14, BLUE)


def tag(c, x):
    c.line(x + 6, 4, x + 2, 8, ORANGE, 2)
    c.line(x + 2, 8, x + 6, 12, ORANGE, 2)
    c.line(x + 10, 4, x + 14, 8, ORANGE, 2)
    c.line(x + 14, 8, x + 10, 12, ORANGE, 2)


def preview(c, x):
    eye = ["....######....", "..##......##..", ".#....##....#.", "#....####....#",
           ".#....##....#.", "..##......##..", "....######...."]
    c.art(x + 1, 5, eye, {"#": DARK})
    c.fill_rect(x + 7, 7, 2, 3, BLUE)


def search(c, x):
    c.disc(x + 6, 6, 4, WHITE)
    c.ring(x + 6, 6, 4, DARK)
    c.line(x + 9, 9, x + 13, 13, BROWN, 2)


def affiliate(c, x):
    cart = [
        "................",
        "kk..............",
        ".k..............",
        ".kkkkkkkkkkkkkk.",
        ".kyyyyyyyyyyyyk.",
        "..kyyyyyyyyyyk..",
        "..kyyyyyyyyyk...",
        "...kyyyyyyyk....",
        "...kkkkkkkkk....",
        "...k............",
        "....kkkkkkkkk...",
        "................",
        ".....kk....kk...",
        "....krrk..krrk..",
        ".....kk....kk...",
        "................",
    ]
    c.art(x, 0, cart, {"k": BLACK, "y": ORANGE, "r": RED})


def history(c, x):
    c.disc(x + 8, 8, 6, WHITE)
    c.ring(x + 8, 8, 6, DARK)
    c.line(x + 8, 4, x + 8, 8, BLACK)
    c.line(x + 8, 8, x + 11, 10, RED)


def settings(c, x):
    for dx, dy in ((0, -6), (0, 6), (-6, 0), (6, 0), (-4, -4), (4, 4), (-4, 4), (4, -4)):
        c.fill_rect(x + 7 + dx, 7 + dy, 2, 2, DARK)
    c.disc(x + 8, 8, 5, GREY)
    c.disc(x + 8, 8, 2, MASK)
    c.ring(x + 8, 8, 5, DARK)


PICTURES = [page, folder, image, link, table, form, colours, style,
            script, site, tag, preview, search, affiliate, history, settings]


def main():
    strip = Canvas(SIZE * len(PICTURES), SIZE, MASK)
    for i, draw in enumerate(PICTURES):
        draw(strip, i * SIZE)
    out = os.path.join(HERE, "bitmaps")
    os.makedirs(out, exist_ok=True)
    strip.save_png(os.path.join(out, "1835.png"))


if __name__ == "__main__":
    main()
