#!/usr/bin/env bash
# Draws the program's PNG icons from tovhost.svg (needs rsvg-convert, Debian's
# librsvg2-bin). The PNGs are kept in the tree, so a build does not need it.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" tovhost.svg -o "tovhost-$size.png"
done
