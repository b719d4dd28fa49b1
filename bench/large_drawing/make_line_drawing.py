#!/usr/bin/env python3
"""Writes a DXF drawing of N random LINE entities on a few layers.

usage: make_line_drawing.py COUNT OUTPUT.dxf [SEED]

The drawing has the header, layer table and model space a current writer
puts in a file, so the reader does the same work as for a real drawing.
"""
import random
import sys

LAYERS = ["0", "Walls", "Doors", "Windows", "Dimensions", "Furniture", "Grid", "Notes"]


def write(count, path, seed=7):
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
            w("  0\r\nLINE\r\n  5\r\n%X\r\n100\r\nAcDbEntity\r\n  8\r\n%s\r\n100\r\nAcDbLine\r\n"
              " 10\r\n%.6f\r\n 20\r\n%.6f\r\n 30\r\n0.0\r\n 11\r\n%.6f\r\n 21\r\n%.6f\r\n 31\r\n0.0\r\n"
              % (handle, LAYERS[i % len(LAYERS)], x, y, x + rnd.uniform(-10, 10), y + rnd.uniform(-10, 10)))
            handle += 1
            if len(out) >= 4096:
                f.write("".join(out))
                out.clear()
        w("  0\r\nENDSEC\r\n  0\r\nEOF\r\n")
        f.write("".join(out))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    write(int(sys.argv[1]), sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 7)
