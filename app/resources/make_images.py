#!/usr/bin/env python3
"""Draws the program icon and the splash image into rcc/ (run once; the
outputs are committed). Plain zlib PNG writing, no imaging library needed."""
import math
from pathlib import Path

from png_writer import png


def mark(x, y, size):
    """A ring with a crosshair: the program's mark, in RGBA."""
    c = (size - 1) / 2
    r = math.hypot(x - c, y - c) / (size / 2)
    ring = 0.62 <= r <= 0.92
    stroke = (abs(x - c) <= size * 0.04 or abs(y - c) <= size * 0.04) and r <= 0.5
    if ring or stroke:
        return (32, 110, 190, 255)
    if r < 0.62:
        return (235, 242, 250, 255)
    return (0, 0, 0, 0)


ICON_SIZES = (16, 32, 48)


def splash(x, y, w=480, h=300):
    t = y / (h - 1)
    base = (int(20 + 30 * t), int(40 + 50 * t), int(70 + 80 * t), 255)
    mx, my, ms = 40, 100, 100
    if mx <= x < mx + ms and my <= y < my + ms:
        m = mark(x - mx, y - my, ms)
        if m[3]:
            return m
    return base


root = Path(__file__).resolve().parent / "rcc"
# One PNG a size: Qt reads PNG itself, where an icon file would load an image
# format plugin at every start.
for s in ICON_SIZES:
    (root / "icon" / ("program-%d.png" % s)).write_bytes(png(s, s, lambda x, y, s=s: mark(x, y, s)))
(root / "images" / "splash.png").write_bytes(png(480, 300, splash))
