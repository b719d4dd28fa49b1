# Reads the DXF file given as the first argument with an independent DXF
# library in its strict mode and prints what the tests compare, one fact a
# line:
#   VERSION R12          the file's version
#   AUDIT 0 []           the library's audit errors
#   <block>: TYPE layer linetype [text] [alignment]   every entity, block by
#                        block, in file order; ATTRIB/VERTEX are counted
#   LAYER name           every layer
#   LAYOUT name linked   each layout whose block record link holds
#   SEQEND orphan        a sequence end nothing owns
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print("VERSION", doc.acad_release)
auditor = doc.audit()
print("AUDIT", len(auditor.errors), [e.message for e in auditor.errors])


def describe(entity):
    words = [entity.dxftype(), entity.dxf.get("layer", "0"), entity.dxf.get("linetype", "BYLAYER")]
    kind = entity.dxftype()
    if kind == "TEXT":
        words += [entity.dxf.text, "align=%d,%d" % (entity.dxf.halign, entity.dxf.valign)]
        words.append("at=%g,%g" % tuple(entity.dxf.insert)[:2])
        if entity.dxf.hasattr("align_point"):
            words.append("second=%g,%g" % tuple(entity.dxf.align_point)[:2])
    elif kind == "MTEXT":
        words.append(entity.text)
    elif kind == "POLYLINE":
        words.append("vertices=%d" % len(entity.vertices))
    elif kind == "INSERT":
        words += [entity.dxf.name, "attribs=%d" % len(entity.attribs)]
    elif kind == "DIMENSION":
        words.append("block=%s" % (entity.dxf.get("geometry") in doc.blocks))
    return " ".join(str(w) for w in words)


for block in doc.blocks:
    for entity in block:
        print("%s: %s" % (block.name, describe(entity)))
for layer in doc.layers:
    print("LAYER", layer.dxf.name)
if doc.dxfversion > "AC1009":
    for layout in doc.objects.query("LAYOUT"):
        record = doc.entitydb.get(layout.dxf.get("block_record_handle", "0"))
        linked = record is not None and record.dxftype() == "BLOCK_RECORD"
        print("LAYOUT", layout.dxf.name, "linked" if linked else "unlinked")
for entity in doc.entitydb.values():
    if entity.dxftype() == "SEQEND" and doc.entitydb.get(entity.dxf.owner) is None:
        print("SEQEND orphan")
