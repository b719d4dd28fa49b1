# Reads the DXF file given as the first argument with an independent DXF
# library in its strict mode and prints what the tests compare, one fact a
# line:
#   VERSION R12          the file's version
#   AUDIT 0 []           the library's audit errors
#   <block>: TYPE layer linetype [text] [alignment] [line's ends] [xdata=APP[code:value,...]]
#                        every entity, block by block, in file order;
#                        ATTRIB/VERTEX are counted
#   HANDLE TYPE handle   every entity's handle
#   LAYER name           every layer
#   LAYOUT name linked   each layout whose block record link holds
#   SEQEND orphan        a sequence end nothing owns
#   FIXES 0 []           what the library's audit repaired
#   HANDLES unique seed-above   every handle of the file's text given once,
#                        and the header's seed above them all (or
#                        "duplicated ..." / "seed-below"); "HANDLES none"
#                        for a file without handles
import re
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print("VERSION", doc.acad_release)
auditor = doc.audit()
print("AUDIT", len(auditor.errors), [e.message for e in auditor.errors])
print("FIXES", len(auditor.fixes), [e.message for e in auditor.fixes])


def describe_handles(path):
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").splitlines()
    groups = list(zip(lines[0::2], lines[1::2]))
    seed, handles, in_header = 0, [], False
    for (code, value), following in zip(groups, groups[1:] + [("", "")]):
        code, value = code.strip(), value.strip()
        if code == "2" and value == "HEADER":
            in_header = True
        elif code == "0" and value == "ENDSEC":
            in_header = False
        elif in_header and code == "9" and value == "$HANDSEED":
            seed = int(following[1].strip(), 16)
        elif not in_header and code in ("5", "105") and re.fullmatch(r"[0-9A-Fa-f]+", value):
            handles.append(int(value, 16))
    if not handles:
        return "none"
    duplicated = sorted("%X" % h for h in set(handles) if handles.count(h) > 1)
    words = ["unique" if not duplicated else "duplicated " + ",".join(duplicated)]
    words.append("seed-above" if seed > max(handles) else "seed-below")
    return " ".join(words)


print("HANDLES", describe_handles(sys.argv[1]))


def describe(entity):
    words = [entity.dxftype(), entity.dxf.get("layer", "0"), entity.dxf.get("linetype", "ByLayer")]
    kind = entity.dxftype()
    if kind == "TEXT":
        words += [entity.dxf.text, "align=%d,%d" % (entity.dxf.halign, entity.dxf.valign)]
        words.append("at=%g,%g" % tuple(entity.dxf.insert)[:2])
        if entity.dxf.hasattr("align_point"):
            words.append("second=%g,%g" % tuple(entity.dxf.align_point)[:2])
    elif kind == "LINE":
        words.append(">".join(",".join(repr(float(v)) for v in point)
                              for point in (entity.dxf.start, entity.dxf.end)))
    elif kind == "MTEXT":
        words.append(entity.text)
    elif kind == "POLYLINE":
        words.append("vertices=%d" % len(entity.vertices))
    elif kind == "INSERT":
        words += [entity.dxf.name, "attribs=%d" % len(entity.attribs)]
    elif kind == "DIMENSION":
        geometry = entity.dxf.get("geometry")
        words.append("block=%s" % (geometry in doc.blocks))
        if geometry in doc.blocks:
            words.append("holding=%s" % ",".join(sorted(e.dxftype() for e in doc.blocks.get(geometry))))
    if entity.xdata is not None:
        for appid in entity.xdata.data:
            values = ("%d:%s" % (tag.code, "%g" % tag.value if isinstance(tag.value, float) else tag.value)
                      for tag in entity.get_xdata(appid))
            words.append("xdata=%s[%s]" % (appid, ",".join(values)))
    return " ".join(str(w) for w in words)


for block in doc.blocks:
    for entity in block:
        print("%s: %s" % (block.name, describe(entity)))
        print("HANDLE", entity.dxftype(), entity.dxf.handle)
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
