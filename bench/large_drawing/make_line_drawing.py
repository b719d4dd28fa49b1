#!/usr/bin/env python3
"""Writes a DXF drawing of N random LINE entities on a few layers.

usage: make_line_drawing.py COUNT OUTPUT.dxf [SEED] [--mixed]

With --mixed the entities are lines, circles, arcs, texts and four-point
polylines in turn instead.

The drawing has the header, layer table and model space a current writer
puts in a file, so the reader does the same work as for a real drawing.
"""
import random
import sys

LAYERS = ["0", "Walls", "Doors", "Windows", "Dimensions", "Furniture", "Grid", "Notes"]


def line(handle, layer, rnd, x, y):
    return ("  0\r\nLINE\r\n  5\r\n%X\r\n100\r\nAcDbEntity\r\n  8\r\n%s\r\n100\r\nAcDbLine\r\n"
            " 10\r\n%.6f\r\n 20\r\n%.6f\r\n 30\r\n0.0\r\n 11\r\n%.6f\r\n 21\r\n%.6f\r\n 31\r\n0.0\r\n"
            % (handle, layer, x, y, x + rnd.uniform(-10, 10), y + rnd.uniform(-10, 10)))


def circle(handle, layer, rnd, x, y):
    return ("  0\r\nCIRCLE\r\n  5\r\n%X\r\n100\r\nAcDbEntity\r\n  8\r\n%s\r\n100\r\nAcDbCircle\r\n"
            " 10\r\n%.6f\r\n 20\r\n%.6f\r\n 30\r\n0.0\r\n 40\r\n%.6f\r\n"
            % (handle, layer, x, y, rnd.uniform(0.5, 8)))


def arc(handle, layer, rnd, x, y):
    return ("  0\r\nARC\r\n  5\r\n%X\r\n100\r\nAcDbEntity\r\n  8\r\n%s\r\n100\r\nAcDbCircle\r\n"
            " 10\r\n%.6f\r\n 20\r\n%.6f\r\n 30\r\n0.0\r\n 40\r\n%.6f\r\n100\r\nAcDbArc\r\n"
            " 50\r\n%.3f\r\n 51\r\n%.3f\r\n"
            % (handle, layer, x, y, rnd.uniform(0.5, 8), rnd.uniform(0, 180), rnd.uniform(180, 360)))


def text(handle, layer, rnd, x, y):
    return ("  0\r\nTEXT\r\n  5\r\n%X\r\n100\r\nAcDbEntity\r\n  8\r\n%s\r\n100\r\nAcDbText\r\n"
            " 10\r\n%.6f\r\n 20\r\n%.6f\r\n 30\r\n0.0\r\n 40\r\n%.3f\r\n  1\r\nRoom %d\r\n"
            "100\r\nAcDbText\r\n" % (handle, layer, x, y, rnd.uniform(1, 4), handle))


def polyline(handle, layer, rnd, x, y):
    points = "".join(" 10\r\n%.6f\r\n 20\r\n%.6f\r\n" % (x + rnd.uniform(-10, 10), y + rnd.uniform(-10, 10))
                     for _ in range(4))
    return ("  0\r\nLWPOLYLINE\r\n  5\r\n%X\r\n100\r\nAcDbEntity\r\n  8\r\n%s\r\n"
            "100\r\nAcDbPolyline\r\n 90\r\n4\r\n 70\r\n0\r\n%s" % (handle, layer, points))


def write(count, path, seed=7, mixed=False):
    kinds = [line, circle, arc, text, polyline] if mixed else [line]
    rnd = random.Random(seed)
    handle = 0x100
    out = []
    w = out.append
    w("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n")
    w("  9\r\n$INSUNITS\r\n 70\r\n4\r\n  9\r\n$HANDSEED\r\n  5\r\n%X\r\n" % (0x100 + count + 64))
    w("  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nTABLES\r\n")
    w("  0\r\nTABLE\r\n  2\r\nLAYER\r\n  5\r\n2\r\n100\r\nAcDbSymbolTable\r\n 70\r\n%d\r\n" % len(LAYERS))
    for i, name in enumerate(LAYERS):
        w("  0\r\nLAYER\r\n  5\r\n%X\r\n330\r\n2\r\n100\r\nAcDbSymbolTableRecord\r\n100\r\nAcDbLayerTableRecord\r\n"
          "  2\r\n%s\r\n 70\r\n0\r\n 62\r\n%d\r\n  6\r\nContinuous\r\n" % (0x20 + i, name, 1 + i % 7))
    w("  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n")
    with open(path, "w", newline="") as f:
        f.write("".join(out))
        out.clear()
        for i in range(count):
            x = rnd.uniform(0, 10000)
            y = rnd.uniform(0, 8000)
            w(kinds[i % len(kinds)](handle, LAYERS[i % len(LAYERS)], rnd, x, y))
            handle += 1
            if len(out) >= 4096:
                f.write("".join(out))
                out.clear()
        w("  0\r\nENDSEC\r\n  0\r\nEOF\r\n")
        f.write("".join(out))


if __name__ == "__main__":
    if len([a for a in sys.argv[1:] if a != "--mixed"]) < 2:
        sys.exit(__doc__)
    mixed = "--mixed" in sys.argv
    args = [a for a in sys.argv[1:] if a != "--mixed"]
    write(int(args[0]), args[1], int(args[2]) if len(args) > 2 else 7, mixed)
