# Reads the DXF file given as the first argument with ezdxf (strict read,
# then its audit) and prints the model space's geometry one entity a line, so
# that tests compare coordinates exactly as the file holds them:
#   AUDIT n                   the audit's errors
#   LINE x,y x,y
#   CIRCLE x,y r
#   ARC x,y r start end       angles in degrees
#   LWPOLYLINE open|closed x,y[,bulge][,w=start:end] ...
#   POLYLINE open|closed x,y[,bulge][,w=start:end] ...
#   ELLIPSE x,y major-x,major-y ratio start end
#   SPLINE degree fit|control x,y ...
#   POINT x,y / TEXT x,y height text / MTEXT x,y text
#   INSERT name x,y [tag=value@x,y ...]   with its attributes
#   XLINE x,y dx,dy / RAY x,y dx,dy / other entities by type
# With --properties after the file, each line ends with the entity's own
# layer, colour, linetype, linetype scale and lineweight:
#   ... [layer colour linetype ltscale lineweight[ t=thickness][ style=text style]]
import sys

import ezdxf


def n(v):
    return "%.15g" % (v + 0.0)  # -0 prints as 0


def p(v):
    return n(v[0]) + "," + n(v[1])


def deg(v):
    return "%.9g" % (v % 360.0 + 0.0)


doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("AUDIT", len(auditor.errors))
with_properties = "--properties" in sys.argv[2:]


def out(*words):
    if with_properties:
        a = e.dxf
        thick = " t=" + n(a.thickness) if a.is_supported("thickness") and a.get("thickness", 0) else ""
        style = " style=" + a.style if e.dxftype() in ("TEXT", "MTEXT") else ""
        words += ("[%s %d %s %s %d%s%s]" % (a.layer, a.color, a.linetype, n(a.ltscale), a.lineweight, thick, style),)
    print(*words)


for e in doc.modelspace():
    t = e.dxftype()
    if t == "LINE":
        out("LINE", p(e.dxf.start), p(e.dxf.end))
    elif t == "CIRCLE":
        out("CIRCLE", p(e.dxf.center), n(e.dxf.radius))
    elif t == "ARC":
        out("ARC", p(e.dxf.center), n(e.dxf.radius), deg(e.dxf.start_angle), deg(e.dxf.end_angle))
    elif t == "LWPOLYLINE":
        words = ["closed" if e.closed else "open"]
        for x, y, sw, ew, b in e.get_points("xyseb"):
            w = p((x, y))
            if b:
                w += "," + "%.9g" % b
            if sw or ew:
                w += ",w=%s:%s" % (n(sw), n(ew))
            words.append(w)
        out("LWPOLYLINE", " ".join(words))
    elif t == "POLYLINE":
        words = []
        for v in e.vertices:
            w = p(v.dxf.location)
            if v.dxf.bulge:
                w += "," + "%.9g" % v.dxf.bulge
            if v.dxf.start_width or v.dxf.end_width:
                w += ",w=%s:%s" % (n(v.dxf.start_width), n(v.dxf.end_width))
            words.append(w)
        out("POLYLINE", "closed" if e.is_closed else "open", " ".join(words))
    elif t == "ELLIPSE":
        out("ELLIPSE", p(e.dxf.center), p(e.dxf.major_axis), n(e.dxf.ratio), "%.9g" % e.dxf.start_param,
              "%.9g" % e.dxf.end_param)
    elif t == "SPLINE":
        out("SPLINE", e.dxf.degree, len(e.fit_points), len(e.control_points))
    elif t == "POINT":
        out("POINT", p(e.dxf.location))
    elif t == "TEXT":
        out("TEXT", p(e.dxf.insert), n(e.dxf.height), e.dxf.text)
    elif t == "MTEXT":
        out("MTEXT", p(e.dxf.insert), e.text)
    elif t == "INSERT":
        out("INSERT", e.dxf.name, p(e.dxf.insert), *("%s=%s@%s" % (a.dxf.tag, a.dxf.text, p(a.dxf.insert)) for a in e.attribs))
    elif t in ("XLINE", "RAY"):
        out(t, p(e.dxf.start), p(e.dxf.unit_vector))
    else:
        out(t)
