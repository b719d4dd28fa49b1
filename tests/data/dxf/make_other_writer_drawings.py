# Writes drawings with an independent DXF library into the folder given as
# the first argument, so the tests read files this project did not write:
#   rich_r2018.dxf  attributes, MTEXT, HATCH, DIMENSION, ELLIPSE, SPLINE, old
#                   polylines and a mesh, extended data, an XRECORD in an
#                   extension dictionary and an entity of an unknown class
#   plain_r12.dxf, plain_r2000.dxf  text in code page 1252, attributes and an
#                   old polyline
import sys
import ezdxf

out = sys.argv[1]


def add_unknown_entity(path, owner):
    # An entity of a class no reader knows, with its class record, as an
    # add-on application would leave it.
    with open(path, "r", encoding="utf-8") as f:
        text = f.read()
    record = ("  0\nCLASS\n  1\nORVEL_WIDGET\n  2\nOrvelWidget\n  3\nOrvelWidgetApp\n"
              " 90\n0\n 91\n1\n280\n0\n281\n1\n")
    entity = ("  0\nORVEL_WIDGET\n  5\nFF01\n330\n{owner}\n100\nAcDbEntity\n  8\n0\n"
              "100\nOrvelWidget\n 10\n1.5\n 20\n2.5\n 30\n0.0\n  1\nwidget text\n 90\n42\n")
    classes_end = text.index("  0\nENDSEC", text.index("CLASSES"))
    text = text[:classes_end] + record + text[classes_end:]
    entities = text.index("ENTITIES")
    end = text.index("  0\nENDSEC", entities)
    text = text[:end] + entity.format(owner=owner) + text[end:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


doc = ezdxf.new("R2018", setup=True)
msp = doc.modelspace()
blk = doc.blocks.new("TAG")
blk.add_line((0, 0), (1, 0))
blk.add_attdef("NO", (0, 0.5), dxfattribs={"height": 0.25})
ref = msp.add_blockref("TAG", (5, 5))
ref.add_attrib("NO", "A-17", (5, 5.5))
ref.add_attrib("ROOM", "Kitchen", (5, 6))
msp.add_mtext("Line one\\PLine two", dxfattribs={"insert": (1, 1), "char_height": 0.3})
hatch = msp.add_hatch(color=2)
hatch.paths.add_polyline_path([(0, 0), (4, 0), (4, 4), (0, 4)], is_closed=True)
hatch.set_pattern_fill("ANSI31", scale=0.5)
msp.add_linear_dim(base=(0, 6), p1=(0, 0), p2=(4, 0)).render()
msp.add_ellipse((10, 10), major_axis=(3, 0), ratio=0.5)
msp.add_spline([(0, 0), (1, 2), (3, 1), (5, 4)])
msp.add_polyline2d([(0, 0), (2, 0), (2, 2)], close=True)
msp.add_polyline3d([(0, 0, 0), (2, 0, 1), (2, 2, 2)])
mesh = msp.add_polyface()
mesh.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
line = msp.add_line((0, 0), (9, 9))
doc.appids.new("ORVELTEST")
line.set_xdata("ORVELTEST", [(1000, "kept"), (1070, 7), (1040, 2.5)])
xrecord = line.new_extension_dict().add_xrecord("MYDATA")
xrecord.reset([(1, "payload"), (40, 3.25), (70, 9)])
msp.add_text("Ärger café", dxfattribs={"insert": (0, -2), "height": 0.4})
path = out + "/rich_r2018.dxf"
doc.saveas(path)
add_unknown_entity(path, msp.block_record_handle)

for version, name in (("R12", "plain_r12.dxf"), ("R2000", "plain_r2000.dxf")):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_line((0, 0), (5, 5))
    msp.add_text("Ärger café", dxfattribs={"insert": (0, -2), "height": 0.4})
    blk = doc.blocks.new("TAG")
    blk.add_attdef("NO", (0, 0.5))
    msp.add_blockref("TAG", (5, 5)).add_attrib("NO", "A-17", (5, 5.5))
    msp.add_polyline2d([(0, 0), (2, 0), (2, 2)], close=True)
    doc.saveas(out + "/" + name)
