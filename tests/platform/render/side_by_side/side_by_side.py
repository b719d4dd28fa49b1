"""The same small drawings drawn by Orvel's view and by ezdxf's drawing add-on.

  side_by_side.py make FOLDER       writes each case's drawing (NAME.dxf) and
                                    ezdxf's picture of it (NAME.ezdxf.png)
  side_by_side.py compare FOLDER    compares NAME.orvel.png with NAME.ezdxf.png
                                    and prints "NAME SCORE" for every case

Every picture shows the drawing's box (0, 0) to (100, 60) in 500 by 300 pixels.
Both are reduced to black and white (ink is whatever differs from the picture's
background) and the score is the larger share of one picture's ink that lies
more than two pixels from any ink of the other: 0 where they agree to within
two pixels, 1 where they have nothing in common.
"""
import sys
from pathlib import Path

import ezdxf
from ezdxf.math import Vec2

WIDTH, HEIGHT = 500, 300
BOX = (0.0, 0.0, 100.0, 60.0)
NEAR_PIXELS = 2


def dashed(doc):
    msp = doc.modelspace()
    doc.header["$LTSCALE"] = 2.0
    doc.layers.add("DASHES", color=1, linetype="DASHED")
    doc.layers.add("OFF", color=2).off()
    doc.layers.add("FROZEN", color=3).freeze()
    for i, y in enumerate((10, 20, 30)):
        msp.add_line((5, y), (95, y), dxfattribs={"layer": "DASHES", "ltscale": 1.0 + i})
    msp.add_line((5, 40), (95, 40), dxfattribs={"linetype": "DASHDOT"})
    msp.add_circle((50, 50), 8, dxfattribs={"linetype": "DASHED"})
    msp.add_line((5, 55), (95, 5), dxfattribs={"layer": "OFF"})
    msp.add_line((5, 5), (95, 55), dxfattribs={"layer": "FROZEN"})


def lineweights(doc):
    msp = doc.modelspace()
    doc.header["$LWDISPLAY"] = 1
    for i, weight in enumerate((13, 50, 100, 211)):
        msp.add_line((10, 10 + 12 * i), (90, 10 + 12 * i), dxfattribs={"lineweight": weight})


def points(doc):
    msp = doc.modelspace()
    doc.header["$PDMODE"] = 34  # a plus in a circle
    doc.header["$PDSIZE"] = 6.0
    for x in (15, 40, 65, 90):
        for y in (15, 45):
            msp.add_point((x, y))


def texts(doc):
    msp = doc.modelspace()
    doc.styles.new("SANS", dxfattribs={"font": "DejaVuSans.ttf"})
    doc.styles.new("SERIF", dxfattribs={"font": "DejaVuSerif.ttf"})
    msp.add_text("Drafting 123", dxfattribs={"style": "SANS", "height": 8}).set_placement((5, 40))
    msp.add_text("Serif Text", dxfattribs={"style": "SERIF", "height": 6}).set_placement((5, 25))
    msp.add_mtext("Two lines\\Pof text", dxfattribs={"style": "SANS", "char_height": 4, "insert": (60, 20)})


def hatches(doc):
    msp = doc.modelspace()
    solid = msp.add_hatch(color=1)
    solid.paths.add_polyline_path([(5, 5), (45, 5), (45, 55), (5, 55)], is_closed=True)
    pattern = msp.add_hatch(color=3)
    pattern.set_pattern_fill("ANSI31", scale=1.0)
    pattern.paths.add_polyline_path([(55, 5), (95, 5), (95, 55), (55, 55)], is_closed=True)


def dimensions(doc):
    msp = doc.modelspace()
    msp.add_line((10, 20), (90, 20))
    dim = msp.add_linear_dim(base=(50, 40), p1=(10, 20), p2=(90, 20), dimstyle="EZDXF",
                             override={"dimtxt": 4, "dimasz": 3})
    dim.render()


def blocks(doc):
    msp = doc.modelspace()
    block = doc.blocks.new("TAG")
    block.add_lwpolyline([(0, 0), (20, 0), (20, 10), (0, 10)], close=True)
    block.add_line((0, 0), (20, 10))
    block.add_attdef("NAME", (2, 12), dxfattribs={"height": 3})
    for x, text in ((10, "A1"), (60, "B2")):
        ref = msp.add_blockref("TAG", (x, 15))
        ref.add_attrib("NAME", text, (x + 2, 27), dxfattribs={"height": 3})


# A linetype whose gaps hold a text: a dash of 0.5, a gap of 0.2 at whose end
# "GAS" starts 0.1 back and 0.05 below the line, 0.1 high, and a gap of 0.25.
GAS_PATTERN = 'A,.5,-.2,["GAS",LTTEXT,S=.1,R=0.0,X=-0.1,Y=-.05],-.25'
GAS_LINES = (((5, 15), (93, 15)), ((10, 25), (90, 55)))


def complex_linetypes(doc):
    msp = doc.modelspace()
    doc.header["$LTSCALE"] = 20.0
    doc.styles.new("LTTEXT", dxfattribs={"font": "DejaVuSans.ttf"})
    doc.linetypes.add("GASLINE", GAS_PATTERN, description="Gas line ---- GAS ----", length=0.95)
    for start, end in GAS_LINES:
        msp.add_line(start, end, dxfattribs={"linetype": "GASLINE"})


def spell_gas_texts(doc):
    """ezdxf draws a line of a pattern with texts solid: for the picture the
    view's is compared with, the lines take a plain pattern of the same
    dashes, and the texts are TEXT entities where the pattern places them,
    each 0.7 into a repeat of 0.95."""
    import math
    scale = doc.header["$LTSCALE"]
    msp = doc.modelspace()
    doc.linetypes.add("GASDASHES", [0.95, 0.5, -0.45])
    for line in msp.query("LINE"):
        line.dxf.linetype = "GASDASHES"
    for (x0, y0), (x1, y1) in GAS_LINES:
        length = math.hypot(x1 - x0, y1 - y0)
        ux, uy = (x1 - x0) / length, (y1 - y0) / length
        end = 0.7 * scale
        while end <= length:
            along, across = end - 0.1 * scale, -0.05 * scale
            at = (x0 + ux * along - uy * across, y0 + uy * along + ux * across)
            msp.add_text("GAS", dxfattribs={"style": "LTTEXT", "height": 0.1 * scale, "insert": at,
                                            "rotation": math.degrees(math.atan2(uy, ux))})
            end += 0.95 * scale


# Cases whose ezdxf picture needs what its add-on leaves out drawn in.
REFERENCES = {"complex": spell_gas_texts}

CASES = {
    "dashed": dashed,
    "lineweights": lineweights,
    "points": points,
    "texts": texts,
    "hatches": hatches,
    "dimensions": dimensions,
    "blocks": blocks,
    "complex": complex_linetypes,
}


def make(folder: Path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.config import Configuration, LinePolicy
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend

    folder.mkdir(parents=True, exist_ok=True)
    for name, fill in CASES.items():
        doc = ezdxf.new("R2010", setup=True)
        fill(doc)
        path = folder / f"{name}.dxf"
        doc.saveas(path)
        doc = ezdxf.readfile(path)
        if name in REFERENCES:
            REFERENCES[name](doc)
        fig = plt.figure(figsize=(WIDTH / 100, HEIGHT / 100), dpi=100)
        ax = fig.add_axes([0, 0, 1, 1])
        ax.set_axis_off()
        ctx = RenderContext(doc)
        ctx.current_layout_properties.set_colors(bg="#000000")
        backend = MatplotlibBackend(ax)
        # The point style from the drawing's header, as Orvel takes it.
        config = Configuration.defaults().with_changes(line_policy=LinePolicy.ACCURATE, pdmode=None, pdsize=None)
        Frontend(ctx, backend, config=config).draw_layout(doc.modelspace(), finalize=False)
        ax.set_xlim(BOX[0], BOX[2])
        ax.set_ylim(BOX[1], BOX[3])
        ax.set_aspect("equal")
        fig.savefig(folder / f"{name}.ezdxf.png", dpi=100, facecolor="#000000")
        plt.close(fig)
    print(" ".join(CASES))


def ink(path: Path):
    import numpy as np
    from matplotlib import image
    pixels = image.imread(str(path))[:, :, :3]
    if pixels.dtype != np.float32 and pixels.dtype != np.float64:
        pixels = pixels / 255.0
    flat = pixels.reshape(-1, 3)
    colours, counts = np.unique((flat * 255).round().astype(int), axis=0, return_counts=True)
    background = colours[counts.argmax()] / 255.0
    return np.abs(pixels - background).max(axis=2) > 0.25


def grown(mask, pixels):
    import numpy as np
    out = mask.copy()
    for _ in range(pixels):
        step = out.copy()
        step[1:, :] |= out[:-1, :]
        step[:-1, :] |= out[1:, :]
        step[:, 1:] |= out[:, :-1]
        step[:, :-1] |= out[:, 1:]
        out = step
    return out


def score(a, b):
    def missed(one, other):
        total = one.sum()
        return 0.0 if total == 0 else float((one & ~grown(other, NEAR_PIXELS)).sum()) / float(total)
    if a.sum() == 0 and b.sum() == 0:
        return 0.0
    return max(missed(a, b), missed(b, a))


def compare(folder: Path):
    for name in CASES:
        ours = ink(folder / f"{name}.orvel.png")
        theirs = ink(folder / f"{name}.ezdxf.png")
        if ours.shape != theirs.shape:
            print(name, 1.0)
            continue
        print(name, round(score(ours, theirs), 3), int(ours.sum()), int(theirs.sum()))


if __name__ == "__main__":
    {"make": make, "compare": compare}[sys.argv[1]](Path(sys.argv[2]))
