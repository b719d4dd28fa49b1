# Writes small drawings in the ways other DXF producers write them into the
# folder given as the first argument. Each starts from an independent DXF
# library's output and is then edited as the producer would have written it:
#   dimstyle_style_by_name.dxf  a dimension style naming its text style in 340
#                               and leaving 341 empty
#   mtext_late_layer.dxf        MTEXT with its layer and linetype after the
#                               MTEXT subclass marker
#   r12_byblock.dxf             R12 with entities of linetype BYBLOCK and no
#                               BYBLOCK linetype record
#   insert_empty_attribs.dxf    INSERTs flagged as followed by attributes
#                               with none: only their SEQEND follows
#   text_aligned.dxf            TEXT placed right, centred and fitted with
#                               first points no recomputation gives
#   r12_no_handseed.dxf         R12 with POLYLINE/VERTEX and no $HANDSEED
#   entities_only.dxf           only an ENTITIES section, with handles and owners
#   blocks_only.dxf             only a BLOCKS section, with handles and owners
#   r12_cp1252.dxf, r2000_cp1252.dxf  code page ANSI_1252: a layer "tracé"
#                               and a text "Ärger à côté" in single bytes
#   r12_sequences_cp1252.dxf    R12 with handles: a closed 2D polyline, a block
#                               with attributes inserted, texts "Maße 2×3 – Größe"
#                               (the dash is byte 0x96 of the page)
#   r12_greek_cp1253.dxf        R12 in ANSI_1253: Greek layer and text, an
#                               anonymous block inserted on the Greek layer
#   no_version.dxf              only an ENTITIES section: two LINEs, no handles
#   empty_handles.dxf           eight LINEs whose handle group is empty
#   decimal_commas.dxf          R12 whose reals all have decimal commas
#   layout_missing_link.dxf, layout_dangling_link.dxf, layout_missing_record.dxf
#                               a layout "Sheet2" (holding a line) whose block
#                               record link is left out, points nowhere, or
#                               names a record the file leaves out
#   hatch_hostile.dxf           a solid hatch that is well formed, and one whose
#                               edge count says more than it holds and whose
#                               edge is of no known kind
import re
import sys

import ezdxf

out = sys.argv[1]


def save(doc, name):
    doc.saveas(out + "/" + name)
    with open(out + "/" + name, "rb") as f:
        return f.read().decode("cp1252")


def write(name, text):
    with open(out + "/" + name, "wb") as f:
        f.write(text.encode("cp1252"))


def replace_once(text, old, new):
    assert old in text, old
    return text.replace(old, new, 1)


# Dimension style: the text style by name, no handle.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (4, 0))
msp.add_text("note", dxfattribs={"insert": (0, 1), "height": 0.5})
msp.add_linear_dim(base=(0, 2), p1=(0, 0), p2=(4, 0)).render()
text = save(doc, "dimstyle_style_by_name.dxf")
text = re.sub(r"(\n  0\nDIMSTYLE\n(?:.*\n)*?  2\nStandard\n)", r"\g<1>340\nStandard\n341\n\n", text, count=1)
write("dimstyle_style_by_name.dxf", text)

# MTEXT with its common codes inside its own subclass.
doc = ezdxf.new("R2000", setup=True)
doc.layers.add("Notes")
msp = doc.modelspace()
for x in range(2):
    msp.add_mtext("late %d" % x, dxfattribs={"insert": (x, 0), "char_height": 0.3, "layer": "Notes",
                                              "linetype": "DASHED"})
text = save(doc, "mtext_late_layer.dxf")
text = text.replace("100\nAcDbEntity\n  8\nNotes\n  6\nDASHED\n100\nAcDbMText\n",
                    "100\nAcDbEntity\n100\nAcDbMText\n  8\nNotes\n  6\nDASHED\n")
assert text.count("AcDbMText\n  8\nNotes") == 2
write("mtext_late_layer.dxf", text)

# R12: BYBLOCK and BYLAYER need no linetype record.
doc = ezdxf.new("R12")
msp = doc.modelspace()
msp.add_line((0, 0), (1, 0), dxfattribs={"linetype": "BYBLOCK"})
msp.add_circle((0, 0), 1, dxfattribs={"linetype": "BYLAYER"})
blk = doc.blocks.new("PART")
blk.add_line((0, 0), (0, 1), dxfattribs={"linetype": "BYBLOCK"})
msp.add_blockref("PART", (3, 3))
text = save(doc, "r12_byblock.dxf")
text, removed = re.subn(r"  0\nLTYPE\n  5\n\w+\n  2\n(?:ByBlock|ByLayer)\n(?:(?!  0\n).*\n)*", "", text)
assert removed == 2 and "\nBYBLOCK\n" in text
write("r12_byblock.dxf", text)

# INSERTs that say attributes follow where none do.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
doc.blocks.new("MARK").add_circle((0, 0), 1)
first = msp.add_blockref("MARK", (0, 0))
second = msp.add_blockref("MARK", (5, 0))
msp.add_line((0, 0), (5, 0))
text = save(doc, "insert_empty_attribs.dxf")
for n, ref in enumerate((first, second)):
    start = text.index("  0\nINSERT\n  5\n%s\n" % ref.dxf.handle)
    text = text[:start] + replace_once(text[start:], "100\nAcDbBlockReference\n", "100\nAcDbBlockReference\n 66\n1\n")
    start = text.index("  0\nINSERT\n  5\n%s\n" % ref.dxf.handle)
    end = text.index("  0\n", start + 4)
    seqend = "  0\nSEQEND\n  5\nFFA%d\n330\n%s\n100\nAcDbEntity\n  8\n0\n" % (n, ref.dxf.handle)
    text = text[:end] + seqend + text[end:]
write("insert_empty_attribs.dxf", text)

# TEXT placed by its second point, with a first point of its own.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for halign, valign, second in ((2, 0, (10, 5)), (1, 2, (20, 5)), (5, 0, (30, 5))):
    t = msp.add_text("aligned", dxfattribs={"height": 1.0, "halign": halign, "valign": valign,
                                            "insert": (1.25, 2.5), "align_point": second})
save(doc, "text_aligned.dxf")

# R12 without a handle seed.
doc = ezdxf.new("R12")
msp = doc.modelspace()
for i in range(3):
    msp.add_polyline2d([(i, 0), (i + 1, 0), (i + 1, 1)], close=True)
msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
doc.appids.new("ORVELTEST")
text = save(doc, "r12_no_handseed.dxf")
text = re.sub(r"  9\n\$HANDSEED\n  5\n[0-9A-Fa-f]+\n", "", text)
assert "$HANDSEED" not in text
write("r12_no_handseed.dxf", text)

# Fragments: one section, entities with handles and owners.
write("entities_only.dxf",
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nLINE\n  5\n2A\n330\n1F\n100\nAcDbEntity\n  8\nWalls\n100\nAcDbLine\n"
      " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n4.0\n 21\n0.0\n 31\n0.0\n"
      "  0\nCIRCLE\n  5\n2B\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbCircle\n"
      " 10\n1.0\n 20\n1.0\n 30\n0.0\n 40\n2.0\n"
      "  0\nENDSEC\n  0\nEOF\n")
write("blocks_only.dxf",
      "  0\nSECTION\n  2\nBLOCKS\n"
      "  0\nBLOCK\n  5\n20\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n"
      "  2\n*Model_Space\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n*Model_Space\n  1\n\n"
      "  0\nENDBLK\n  5\n21\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n"
      "  0\nBLOCK\n  5\n30\n330\n2F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n"
      "  2\nBOLT\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nBOLT\n  1\n\n"
      "  0\nLINE\n  5\n31\n330\n2F\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n"
      " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n1.0\n 31\n0.0\n"
      "  0\nENDBLK\n  5\n32\n330\n2F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n"
      "  0\nENDSEC\n  0\nEOF\n")

# Code page 1252 in single bytes.
for version, name in (("R12", "r12_cp1252.dxf"), ("R2000", "r2000_cp1252.dxf")):
    doc = ezdxf.new(version)
    doc.layers.add("tracé")
    doc.modelspace().add_text("Ärger à côté", dxfattribs={"layer": "tracé", "height": 1.0})
    text = save(doc, name)
    assert "$DWGCODEPAGE\n  3\nANSI_1252" in text and "tracé" in text
    write(name, text)

# Binary encoding, one file a version: three lines and a text with extended data.
for version in ("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"):
    doc = ezdxf.new(version)
    doc.appids.new("ORVELTEST")
    msp = doc.modelspace()
    for i in range(3):
        msp.add_line((0, i), (4.125, i + 0.1))
    text = msp.add_text("binary", dxfattribs={"insert": (1, 5), "height": 0.5})
    text.set_xdata("ORVELTEST", [(1000, "kept"), (1040, 2.5), (1070, 7), (1071, 70000)])
    doc.saveas("%s/binary_%s.dxf" % (out, version.lower()), fmt="bin")

# Damaged: lines whose coordinates come X1, X2, Y1, Y2, Z1, Z2.
doc = ezdxf.new("R12")
msp = doc.modelspace()
for i in range(3):
    msp.add_line((i, 0, 0), (i, 5, 1))
text = save(doc, "damaged_coordinates.dxf")
text, swapped = re.subn(r"( 10\n[^\n]+\n)( 20\n[^\n]+\n)( 30\n[^\n]+\n)( 11\n[^\n]+\n)( 21\n[^\n]+\n)( 31\n[^\n]+\n)",
                        r"\1\4\2\5\3\6", text)
assert swapped == 3
write("damaged_coordinates.dxf", text)

# Damaged: the dimensions' block records all carry the first one's handle.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for i in range(3):
    msp.add_linear_dim(base=(0, 2 + 3 * i), p1=(0, 3 * i), p2=(4 + i, 3 * i)).render()
records = [r for r in doc.block_records if r.dxf.name.startswith("*D")]
assert len(records) == 3
text = save(doc, "damaged_dimension_handles.dxf")
first = records[0].dxf.handle
for record in records[1:]:
    text = re.sub(r"(\n  5\n|\n330\n)%s\n" % record.dxf.handle, r"\g<1>%s\n" % first, text)
write("damaged_dimension_handles.dxf", text)

# R12 with handles: sequences and Western texts.
doc = ezdxf.new("R12")
msp = doc.modelspace()
msp.add_polyline2d([(0, 0), (4, 0), (4, 3)], close=True)
blk = doc.blocks.new("TAG")
blk.add_circle((0, 0), 1)
blk.add_attdef("NR", (0, 0), dxfattribs={"height": 0.5})
ref = msp.add_blockref("TAG", (5, 5))
ref.add_attrib("NR", "Maße 2×3 – Größe", (5, 5), dxfattribs={"height": 0.5})
msp.add_text("Maße 2×3 – Größe", dxfattribs={"height": 1})
text = save(doc, "r12_sequences_cp1252.dxf")
assert "$HANDLING\n 70\n1\n" in text and "Maße 2×3 – Größe" in text

# R12 in the Greek page: names and texts in its bytes.
doc = ezdxf.new("R12")
doc.encoding = "cp1253"
doc.layers.add("ΛΑΒ")
msp = doc.modelspace()
anonymous = doc.blocks.new_anonymous_block()
anonymous.add_line((0, 0), (1, 1), dxfattribs={"layer": "ΛΑΒ"})
msp.add_blockref(anonymous.name, (5, 5), dxfattribs={"layer": "ΛΑΒ"})
msp.add_text("Καλημέρα", dxfattribs={"layer": "ΛΑΒ", "height": 1})
doc.saveas(out + "/r12_greek_cp1253.dxf")
with open(out + "/r12_greek_cp1253.dxf", "rb") as f:
    greek = f.read()
assert b"ANSI_1253" in greek and "ΛΑΒ".encode("cp1253") in greek and b"\\U+" not in greek

# No header: the version is R12's.
write("no_version.dxf",
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n"
      "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n1.0\n 30\n0.0\n 11\n1.0\n 21\n1.0\n 31\n0.0\n"
      "  0\nENDSEC\n  0\nEOF\n")

# Handles left empty.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for i in range(8):
    msp.add_line((0, i), (5, i))
text = save(doc, "empty_handles.dxf")
text, emptied = re.subn(r"(  0\nLINE\n  5\n)[0-9A-F]+\n", r"\1\n", text)
assert emptied == 8
write("empty_handles.dxf", text)

# Decimal commas in every real.
doc = ezdxf.new("R12")
msp = doc.modelspace()
for i, x in enumerate((0.1, 0.2, 0.3)):
    msp.add_line((x, 0.5), (2.25, 3.75 + i))
text = save(doc, "decimal_commas.dxf")
text = re.sub(r"\n(-?\d+)\.(\d+)(?=\n)", r"\n\1,\2", text)
assert " 10\n0,1\n" in text and not re.search(r"\n-?\d+\.\d+\n", text)
write("decimal_commas.dxf", text)

# Layouts whose block record link is broken.
for name, breaking in (("layout_missing_link.dxf", "leave out"), ("layout_dangling_link.dxf", "point nowhere"),
                       ("layout_missing_record.dxf", "leave the record out")):
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (1, 0))
    doc.layout("Layout1").add_circle((1, 1), 1)
    doc.layouts.new("Sheet2").add_line((0, 0), (2, 2))
    record = doc.layouts.get("Sheet2").block_record.dxf.handle
    text = save(doc, name)
    at = text.index("\n  1\nSheet2\n")
    start = text.rindex("  0\nLAYOUT\n", 0, at)
    end = text.index("\n  0\n", at) + 1
    layout = text[start:end]
    link = r"(AcDbLayout\n(?:.*\n)*?)330\n%s\n" % record
    if breaking == "leave out":
        layout, n = re.subn(link, r"\1", layout)
    elif breaking == "point nowhere":
        layout, n = re.subn(link, r"\g<1>330\nFFFF\n", layout)
    text = text[:start] + layout + text[end:]
    if breaking == "leave the record out":
        text, n = re.subn(r"  0\nBLOCK_RECORD\n  5\n%s\n(?:(?!  0\n).*\n)*" % record, "", text)
    assert n == 1
    write(name, text)

# A well-formed hatch and a hostile one.
doc = ezdxf.new("R2018")
msp = doc.modelspace()
good = msp.add_hatch(color=2)
good.paths.add_polyline_path([(0, 0), (10, 0, 0.5), (10, 10), (0, 10)], is_closed=True)
edges = good.paths.add_edge_path()
edges.add_line((20, 0), (30, 0))
edges.add_arc((30, 5), 5, -90, 90)
edges.add_ellipse((25, 10), (5, 0), 0.5, 0, 180)
edges.add_spline(control_points=[(20, 10), (18, 5), (20, 0)], degree=2, knot_values=[0, 0, 0, 1, 1, 1])
hostile = msp.add_hatch(color=3)
hostile.paths.add_edge_path().add_line((0, 20), (5, 20))
msp.add_line((0, 0), (1, 1))
text = save(doc, "hatch_hostile.dxf")
at = text.index("  0\nHATCH\n  5\n%s\n" % hostile.dxf.handle)
text = text[:at] + replace_once(text[at:], " 93\n1\n 72\n1\n", " 93\n3\n 72\n9\n")
write("hatch_hostile.dxf", text)
