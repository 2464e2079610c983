"""Small raster drawing for the bitmap resources, written as palette PNG files.

The resource scripts draw their bitmaps pixel by pixel (rectangles, lines, discs,
ASCII-art glyphs) so that the committed PNG files come out the same on every machine,
with no dependence on installed fonts or image tools. Only the standard library is used.
"""

import struct
import zlib

# The platform's 16-colour palette, in its usual order. A 16-colour bitmap keeps this
# table, so code that recolours an entry (light grey, index 7) finds it where expected.
STANDARD_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# Lowercase letters and a dot, 5 x 7, enough for the words the bitmaps show.
GLYPHS = {
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    "g": [".....", ".####", "#...#", "#...#", ".####", "....#", ".###."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
}


class Canvas:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill_rect(self, x, y, w, h, colour):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, colour)

    def frame(self, x, y, w, h, colour, thickness=1):
        for t in range(thickness):
            for xx in range(x + t, x + w - t):
                self.set(xx, y + t, colour)
                self.set(xx, y + h - 1 - t, colour)
            for yy in range(y + t, y + h - t):
                self.set(x + t, yy, colour)
                self.set(x + w - 1 - t, yy, colour)

    def line(self, x0, y0, x1, y1, colour, pen=1):
        """A straight line drawn with a square pen of pen x pen pixels."""
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            self.fill_rect(x - (pen - 1) // 2, y - (pen - 1) // 2, pen, pen, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r:
                    self.set(x, y, colour)

    def ring(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if (r - 1) * (r - 1) + (r - 1) < d <= r * r + r:
                    self.set(x, y, colour)

    def art(self, x, y, rows, colours):
        """ASCII art: each character is looked up in colours; others leave the pixel."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch in colours:
                    self.set(x + dx, y + dy, colours[ch])

    def text(self, x, y, word, colour):
        for i, ch in enumerate(word):
            self.art(x + i * 6, y, GLYPHS[ch], {"#": colour})

    def text_width(self, word):
        return len(word) * 6 - 1

    def save_png(self, path, palette=None):
        """Writes an indexed PNG. The palette is the given one (every colour used must be
        in it) or the colours used, in order of first use."""
        if palette is None:
            palette = []
            for row in self.pixels:
                for c in row:
                    if c not in palette:
                        palette.append(c)
        index = {c: i for i, c in enumerate(palette)}
        if len(palette) > 256:
            raise ValueError("more than 256 colours")
        depth = 4 if len(palette) <= 16 else 8
        raw = bytearray()
        for row in self.pixels:
            raw.append(0)  # no filter
            if depth == 8:
                raw.extend(index[c] for c in row)
            else:
                for i in range(0, len(row), 2):
                    hi = index[row[i]]
                    lo = index[row[i + 1]] if i + 1 < len(row) else 0
                    raw.append(hi << 4 | lo)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, depth, 3, 0, 0, 0)
        plte = b"".join(bytes(c) for c in palette)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", header))
            f.write(chunk(b"PLTE", plte))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
            f.write(chunk(b"IEND", b""))
