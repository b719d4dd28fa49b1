#!/usr/bin/env python3
"""Draws the drafting commands' icons of the shipped customisation file into
default_files/icons/ as small SVG files (run once; the outputs are committed).
Each icon is a 16 by 16 drawing in two inks: the drawing ink for what a
command makes or works on, the accent for what it does to it."""
from pathlib import Path

INK = "#28405a"
ACCENT = "#d9822b"
FAINT = "#9fb0c0"
FILL = "#dbe6f0"


def svg(*parts):
    body = "".join(parts)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16" '
            'fill="none" stroke-linecap="round" stroke-linejoin="round">' + body + "</svg>\n")


def path(d, colour=INK, width=1.2, fill="none", dash=None):
    extra = f' stroke-dasharray="{dash}"' if dash else ""
    return f'<path d="{d}" stroke="{colour}" stroke-width="{width}" fill="{fill}"{extra}/>'


def circle(cx, cy, r, colour=INK, width=1.2, fill="none"):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" stroke="{colour}" stroke-width="{width}" fill="{fill}"/>'


def dot(cx, cy, colour=ACCENT, r=1.3):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}" stroke="none"/>'


def rect(x, y, w, h, colour=INK, width=1.2, fill="none"):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" stroke="{colour}" stroke-width="{width}" fill="{fill}"/>'


def arrow_head(x, y, dx, dy, colour=ACCENT):
    # A filled head at (x, y) pointing along (dx, dy).
    import math
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    bx, by = x - ux * 3, y - uy * 3
    px, py = -uy * 1.8, ux * 1.8
    return (f'<path d="M{x:.1f},{y:.1f} L{bx + px:.1f},{by + py:.1f} L{bx - px:.1f},{by - py:.1f} Z" '
            f'fill="{colour}" stroke="none"/>')


def sheets(top_fill=FILL, top_colour=INK):
    # Three stacked layer sheets.
    return (path("M2,11 L8,14 L14,11", FAINT) + path("M2,8.5 L8,11.5 L14,8.5", FAINT) +
            path("M2,6 L8,3 L14,6 L8,9 Z", top_colour, fill=top_fill))


def dim_line(x1, y1, x2, y2):
    return path(f"M{x1},{y1} L{x2},{y2}", ACCENT, 1) + arrow_head(x1, y1, x1 - x2, y1 - y2) + arrow_head(
        x2, y2, x2 - x1, y2 - y1)


ICONS = {
    # Draw
    "line": path("M2.5,13.5 L13.5,2.5") + dot(2.5, 13.5) + dot(13.5, 2.5),
    "xline": path("M0.5,12 L15.5,4") + dot(8, 8),
    "ray": path("M2.5,12.5 L15.5,3.5") + dot(2.5, 12.5) + arrow_head(15.3, 3.6, 1, -0.7, INK),
    "pline": path("M1.5,13.5 L5,5 L9,11 A3,3 0 0 0 14.5,6") + dot(1.5, 13.5) + dot(9, 11) + dot(14.5, 6),
    "polygon": path("M8,1.8 L13.4,5 L13.4,11 L8,14.2 L2.6,11 L2.6,5 Z") + dot(8, 8, r=1),
    "rectang": rect(2, 4, 12, 8) + dot(2, 12) + dot(14, 4),
    "arc": path("M2,12 A7,7 0 0 1 14,12") + dot(2, 12) + dot(8, 5) + dot(14, 12),
    "circle": circle(8, 8, 6) + dot(8, 8),
    "spline": path("M1.5,11 C4,2 7,2 8,8 S12,14 14.5,5") + dot(1.5, 11) + dot(8, 8) + dot(14.5, 5),
    "ellipse": f'<ellipse cx="8" cy="8" rx="6.5" ry="4" stroke="{INK}" stroke-width="1.2"/>' + dot(8, 8),
    "point": path("M8,3 L8,13 M3,8 L13,8", FAINT, 1) + dot(8, 8, INK, 2),
    "hatch": rect(2, 2, 12, 12) + path("M2,8 L8,2 M2,14 L14,2 M8,14 L14,8", ACCENT, 1),
    "text": path("M3,14 L8,2 L13,14 M5,10 L11,10", INK, 1.6),
    "mtext": path("M2,3 L14,3 M2,6.5 L14,6.5 M2,10 L14,10 M2,13.5 L9,13.5", INK, 1.4),
    "block": rect(2, 5, 9, 9, fill=FILL) + path("M2,5 L5,2 L14,2 L14,11 L11,14 M11,5 L14,2"),
    "insert": rect(6, 6, 8, 8, fill=FILL) + path("M1.5,1.5 L7,7", ACCENT) + arrow_head(8, 8, 1, 1),
    # Modify
    "erase": path("M2,13 L14,3", FAINT) + path("M4,4 L12,12 M12,4 L4,12", ACCENT, 1.6),
    "copy": rect(1.5, 1.5, 8, 8) + rect(6.5, 6.5, 8, 8, ACCENT, fill="#fff"),
    "mirror": path("M8,1 L8,15", FAINT, 1, dash="2,1.5") + path("M6,3 L2,12 L6,12 Z", fill=FILL) +
    path("M10,3 L14,12 L10,12 Z", ACCENT),
    "offset": path("M2,13 C3,6 8,3 14,3") + path("M5,14 C6,9 9,7 14,7", ACCENT),
    "array": "".join(rect(1.5 + 5 * c, 1.5 + 5 * r, 3, 3, INK if (r, c) == (0, 0) else ACCENT, 1)
                     for r in range(3) for c in range(3)),
    "move": path("M8,2 L8,14 M2,8 L14,8", ACCENT) + arrow_head(8, 1.5, 0, -1) + arrow_head(8, 14.5, 0, 1) +
    arrow_head(1.5, 8, -1, 0) + arrow_head(14.5, 8, 1, 0),
    "rotate": path("M13,8 A5,5 0 1 1 8,3", ACCENT) + arrow_head(11, 3.6, 1, 0.6) + dot(8, 8, INK),
    "scale": rect(2, 8, 6, 6, fill=FILL) + path("M2,2 L14,2 L14,14", ACCENT) + path("M8,8 L12.5,3.5", ACCENT) +
    arrow_head(13, 3, 1, -1),
    "stretch": path("M2,4 L2,12 L7,12 M2,4 L7,4") + path("M7,4 L14,4 L14,12 L7,12", ACCENT) +
    arrow_head(15, 8, 1, 0),
    "lengthen": path("M1.5,12 L9,5") + path("M9,5 L13,1.5", ACCENT, dash="1.5,1") + arrow_head(14, 1, 1, -0.9),
    "trim": path("M8,1.5 L8,14.5") + path("M2,8 L8,8") + path("M8,8 L14,8", ACCENT, dash="1.5,1.5"),
    "extend": path("M14,1.5 L14,14.5") + path("M2,8 L8,8") + path("M8,8 L13,8", ACCENT, dash="1.5,1") +
    arrow_head(13.2, 8, 1, 0),
    "break": path("M1.5,13 L6,8.5 M10,4.5 L14.5,0.5") + dot(6, 8.5) + dot(10, 4.5),
    "join": path("M1.5,12 L8,8 M8,8 L14.5,3") + dot(8, 8, ACCENT, 1.8),
    "chamfer": path("M2,14 L2,7 L7,2 L14,2") + path("M2,7 L7,2", ACCENT, 1.6),
    "fillet": path("M2,14 L2,8 A6,6 0 0 1 8,2 L14,2") + path("M2,8 A6,6 0 0 1 8,2", ACCENT, 1.6),
    "explode": rect(6, 6, 4, 4, fill=FILL) + path("M8,1 L8,4 M8,12 L8,15 M1,8 L4,8 M12,8 L15,8 "
                                                  "M3,3 L5,5 M11,11 L13,13 M3,13 L5,11 M11,5 L13,3", ACCENT),
    "pedit": path("M1.5,13 L5,6 L9,11 L12,4") + path("M10,14.5 L14.5,10 L13,8.5 L8.5,13 Z", ACCENT, 1),
    "matchprop": path("M3,14 L8,9", INK, 2) + path("M8,9 L11,2 L14,5 Z", ACCENT, 1, fill=ACCENT),
    # Dimension
    "dimlinear": path("M2,14 L2,4 M14,14 L14,4", INK, 1) + dim_line(2.5, 6, 13.5, 6),
    "dimaligned": path("M2,13 L5,10 M11,5 L14,2", INK, 1) + dim_line(3, 9, 11, 2.5),
    "dimradius": circle(8, 8, 6) + dot(8, 8, INK, 1) + path("M8,8 L12,4", ACCENT, 1) + arrow_head(12.2, 3.8, 1, -1),
    "dimdiameter": circle(8, 8, 6) + dim_line(3.9, 12.1, 12.1, 3.9),
    "dimangular": path("M2,14 L14,14 M2,14 L11,3") + path("M9,14 A7,7 0 0 0 6.4,8.6", ACCENT, 1) +
    arrow_head(9, 13.6, 0, 1) + arrow_head(6.4, 8.6, -1, -1),
    "dimbaseline": path("M2,15 L2,2", INK, 1) + dim_line(2.5, 10, 8, 10) + dim_line(2.5, 5, 14, 5) +
    path("M8,15 L8,9 M14,15 L14,4", INK, 1),
    "dimcontinue": path("M2,15 L2,5 M8,15 L8,5 M14,15 L14,5", INK, 1) + dim_line(2.5, 7, 7.5, 7) +
    dim_line(8.5, 7, 13.5, 7),
    "leader": path("M2,14 L8,5 L14,5", INK, 1.2) + arrow_head(2, 14, -0.6, 1) + path("M9,3 L14,3", FAINT, 1),
    "dimstyle": dim_line(2.5, 4, 13.5, 4) + path("M2,2 L2,7 M14,2 L14,7", INK, 1) +
    rect(4, 9, 8, 5, INK, 1, FILL) + path("M6,11.5 L10,11.5", INK, 1),
    # Layers and properties
    "layer": sheets(),
    "laymcur": sheets() + path("M9,13 L11,15 L15,10", ACCENT, 1.6),
    "layoff": sheets(FAINT, FAINT) + circle(12, 12, 3, ACCENT, 1.2, "#fff") + path("M10,14 L14,10", ACCENT, 1),
    "layiso": path("M2,11 L8,14 L14,11", FAINT) + path("M2,6 L8,3 L14,6 L8,9 Z", ACCENT, fill=FILL) +
    path("M2,8.5 L8,11.5 L14,8.5", FAINT),
    "layon": sheets() + circle(12, 12, 3, ACCENT, 1.2, "#ffe9a8"),
    "layfrz": sheets() + path("M12,8.5 L12,15.5 M9,10 L15,14 M9,14 L15,10", "#3a7bd5", 1.2),
    "laythw": sheets() + circle(12, 12, 2, ACCENT, 1.2, "#fff3c4") +
    path("M12,8 L12,9 M12,15 L12,16 M8,12 L9,12 M15,12 L16,12", ACCENT, 1),
    "linetype": path("M2,3.5 L14,3.5") + path("M2,8 L14,8", INK, 1.2, dash="3,1.5") +
    path("M2,12.5 L14,12.5", ACCENT, 1.2, dash="4,1.5,0.5,1.5"),
    "color": rect(1.5, 1.5, 6, 6, INK, 1, "#d33") + rect(8.5, 1.5, 6, 6, INK, 1, "#3a3") +
    rect(1.5, 8.5, 6, 6, INK, 1, "#36c") + rect(8.5, 8.5, 6, 6, INK, 1, "#ec3"),
    "lweight": path("M2,3 L14,3", INK, 0.6) + path("M2,7 L14,7", INK, 1.4) + path("M2,12 L14,12", INK, 2.6),
    # Inquiry and drawing housekeeping
    "dist": path("M2,12 L14,12", INK) + path("M2,10 L2,14 M5,11 L5,12 M8,10.5 L8,12 M11,11 L11,12 M14,10 L14,14",
                                             INK, 1) + dim_line(2.5, 5, 13.5, 5),
    "id": path("M8,1.5 L8,6 M8,10 L8,14.5 M1.5,8 L6,8 M10,8 L14.5,8", INK, 1) + dot(8, 8, ACCENT, 1.6),
    "area": path("M2,13 L4,3 L12,2 L14,11 Z", INK, 1.2, "#f4d3ad"),
    "list": rect(2.5, 1.5, 11, 13, INK, 1, "#fff") + path("M5,5 L11,5 M5,8 L11,8 M5,11 L9,11", ACCENT, 1.2),
    "purge": path("M3,4 L13,4 M6,4 L6,2 L10,2 L10,4") + path("M4,4 L5,14 L11,14 L12,4", INK, 1.2, FILL) +
    path("M7,6.5 L7,12 M9,6.5 L9,12", ACCENT, 1),
    "rename": rect(1.5, 4.5, 13, 7, INK, 1, "#fff") + path("M4,10 L5.5,6 L7,10 M4.5,8.7 L6.5,8.7", INK, 1) +
    path("M10,5.5 L10,10.5", ACCENT, 1.4),
    # View
    "zoomextents": path("M1.5,5 L1.5,1.5 L5,1.5 M11,1.5 L14.5,1.5 L14.5,5 M14.5,11 L14.5,14.5 L11,14.5 "
                        "M5,14.5 L1.5,14.5 L1.5,11", ACCENT) + circle(7, 7, 3) + path("M9.2,9.2 L12,12", INK, 1.6),
    "zoomwindow": rect(1.5, 1.5, 8, 8, ACCENT, 1) + circle(9, 9, 3.5) + path("M11.6,11.6 L14.5,14.5", INK, 1.8),
    "pan": path("M8,1.5 L8,14.5 M1.5,8 L14.5,8", INK) + arrow_head(8, 1.5, 0, -1, INK) +
    arrow_head(8, 14.5, 0, 1, INK) + arrow_head(1.5, 8, -1, 0, INK) + arrow_head(14.5, 8, 1, 0, INK) +
    circle(8, 8, 2.5, ACCENT, 1.2, "#fff"),
}


if __name__ == "__main__":
    folder = Path(__file__).parent / "default_files" / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    for name, body in ICONS.items():
        (folder / f"{name}.svg").write_text(svg(body))
