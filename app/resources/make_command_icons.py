#!/usr/bin/env python3
"""Draws the command icons of the shipped customisation files into
default_files/icons/ (run once; the outputs are committed). 16x16 RGBA PNGs."""
from pathlib import Path

from png_writer import png


CLEAR = (0, 0, 0, 0)
INK = (40, 60, 90, 255)
PAPER = (250, 250, 245, 255)
ACCENT = (220, 140, 40, 255)


def canvas():
    return [[CLEAR] * 16 for _ in range(16)]


def rect(p, x0, y0, x1, y1, fill, border=INK):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            p[y][x] = border if edge else fill


def line(p, points, colour=INK):
    for x, y in points:
        p[y][x] = colour


def arrow(p, left):
    for i in range(4, 12):
        p[8][i] = INK
    tip = 4 if left else 11
    step = 1 if left else -1
    for d in range(1, 4):
        p[8 - d][tip + d * step] = INK
        p[8 + d][tip + d * step] = INK


def icons():
    out = {}
    p = canvas(); rect(p, 3, 1, 12, 14, PAPER); line(p, [(10, 2), (11, 3), (10, 3)]); out["new"] = p
    p = canvas(); rect(p, 1, 5, 14, 13, ACCENT); rect(p, 1, 3, 6, 5, ACCENT); out["open"] = p
    p = canvas(); rect(p, 2, 2, 13, 13, (90, 120, 180, 255)); rect(p, 5, 2, 10, 6, PAPER); out["save"] = p
    p = canvas(); arrow(p, True); out["undo"] = p
    p = canvas(); arrow(p, False); out["redo"] = p
    p = canvas(); line(p, [(i, i) for i in range(3, 13)] + [(15 - i, i) for i in range(3, 13)]); out["close"] = p
    p = canvas(); rect(p, 2, 2, 9, 13, PAPER); arrow(p, False); out["exit"] = p
    return out


if __name__ == "__main__":
    folder = Path(__file__).parent / "default_files" / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    for name, pixels in icons().items():
        (folder / f"{name}.png").write_bytes(png(len(pixels[0]), len(pixels), lambda x, y: pixels[y][x]))
