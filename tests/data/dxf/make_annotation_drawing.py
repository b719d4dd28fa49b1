"""Writes annotation_r2010.dxf: the geometry the annotation commands' end-to-end
test blocks, hatches and dimensions (run: python3 make_annotation_drawing.py)."""
import ezdxf

doc = ezdxf.new("R2010")
doc.header["$MEASUREMENT"] = 1
msp = doc.modelspace()
# A door: a line and a circle, taken into a block by a window.
msp.add_line((0, 0), (20, 0))
msp.add_circle((10, 10), 5)
# A square of four separate lines with a circle inside it.
for a, b in [((200, 0), (300, 0)), ((300, 0), (300, 100)), ((300, 100), (200, 100)), ((200, 100), (200, 0))]:
    msp.add_line(a, b)
msp.add_circle((250, 50), 20)
# A circle filled solid by selecting it.
msp.add_circle((500, 50), 30)
# Three sides of a square: no boundary closes around a point inside.
for a, b in [((600, 0), (650, 0)), ((650, 0), (650, 50)), ((650, 50), (600, 50))]:
    msp.add_line(a, b)
# A circle of radius 20 for the radius and diameter.
msp.add_circle((900, 0), 20)
# Two lines at a right angle.
msp.add_line((1100, 0), (1200, 0))
msp.add_line((1100, 0), (1100, 100))
# A square with an arc cut off one corner and a circle inside an island
# circle: islands nested two deep.
msp.add_lwpolyline([(0, 300), (100, 300), (100, 400), (0, 400)], close=True)
msp.add_circle((50, 350), 30)
msp.add_circle((50, 350), 10)
doc.saveas("annotation_r2010.dxf")
