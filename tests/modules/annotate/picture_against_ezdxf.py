"""Compares Orvel's picture of a drawing with the one ezdxf's drawing add-on makes of it.

  picture_against_ezdxf.py DRAWING SHOT X0 Y0 X1 Y1 OUT

SHOT is Orvel's picture of the drawing's box (X0, Y0) to (X1, Y1), cut from a
screenshot exactly at that box. The add-on draws the same box at the same size
into OUT. Both are laid over a grid of COLUMNS by ROWS cells; a cell holds ink
where more than INKED of its pixels differ from the picture's ground (its
commonest colour). Coarse cells leave fonts, line widths and smoothing out of
the verdict; what is drawn in another place, or not at all, still shows.
Prints "CELLS OURS THEIRS DIFFERENT": the inked cells of each picture and the
cells inked in one only.
"""
import sys

import ezdxf

COLUMNS, ROWS = 37, 22
INKED = 0.01


def draw(drawing, box, width, height, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend

    doc = ezdxf.readfile(drawing)
    fig = plt.figure(figsize=(width / 100, height / 100), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_axis_off()
    backend = MatplotlibBackend(ax)
    Frontend(RenderContext(doc), backend).draw_layout(doc.modelspace(), finalize=False)
    ax.set_xlim(box[0], box[2])
    ax.set_ylim(box[1], box[3])
    ax.set_aspect("auto")
    fig.savefig(out, dpi=100, facecolor=ax.get_facecolor())
    plt.close(fig)


def cells(path):
    import numpy as np
    from matplotlib import image

    pixels = image.imread(path)[:, :, :3]
    if pixels.dtype != np.float32 and pixels.dtype != np.float64:
        pixels = pixels / 255.0
    flat = (pixels.reshape(-1, 3) * 255).round().astype(int)
    colours, counts = np.unique(flat, axis=0, return_counts=True)
    ground = colours[counts.argmax()] / 255.0
    ink = np.abs(pixels - ground).max(axis=2) > 0.25
    height, width = ink.shape
    grid = np.zeros((ROWS, COLUMNS), dtype=bool)
    for row in range(ROWS):
        for column in range(COLUMNS):
            cell = ink[row * height // ROWS:(row + 1) * height // ROWS,
                       column * width // COLUMNS:(column + 1) * width // COLUMNS]
            grid[row, column] = cell.size > 0 and cell.mean() > INKED
    return grid


def main():
    drawing, shot = sys.argv[1], sys.argv[2]
    box = [float(v) for v in sys.argv[3:7]]
    out = sys.argv[7]
    from matplotlib import image
    height, width = image.imread(shot).shape[:2]
    draw(drawing, box, width, height, out)
    ours, theirs = cells(shot), cells(out)
    print("CELLS", int(ours.sum()), int(theirs.sum()), int((ours ^ theirs).sum()))


if __name__ == "__main__":
    main()
