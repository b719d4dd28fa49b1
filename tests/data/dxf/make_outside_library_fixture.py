# Writes outside_library_r2010.dxf with an independent DXF library, so the
# tests read a drawing this project did not write. Run by hand:
#   /usr/bin/python3 make_outside_library_fixture.py
import ezdxf

doc = ezdxf.new("R2010")
doc.layers.add("WALLS", color=3)
msp = doc.modelspace()
msp.add_line((0, 0, 0), (10, 0, 0), dxfattribs={"layer": "WALLS"})
msp.add_line((10, 0, 0), (10, 5, 0))
msp.add_circle((5, 5, 0), 2.5, dxfattribs={"layer": "WALLS"})
msp.add_arc((1, 1, 0), 3, 15, 120)
msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0), (4, 4)], format="xyseb", close=True)
msp.add_text("Plan A", dxfattribs={"height": 0.5, "insert": (2, 3)})
block = doc.blocks.new("DOOR")
block.add_line((0, 0), (0, 0.9))
msp.add_blockref("DOOR", (4, 0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90})
doc.saveas("outside_library_r2010.dxf")
