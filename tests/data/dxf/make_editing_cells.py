#!/usr/bin/python3
# Writes editing-cells.dxf: one cell of the editing commands' fixture, repeated
# every 1000 units along X so that each command of one run works on a fresh
# copy, and a last cell of entities that are no curves. A cell: two lines aimed at a corner (100,100) (a horizontal one ending
# at x 80, a vertical one starting at y 120), two horizontal lines crossed by a
# vertical one, a circle and a closed square polyline.
import ezdxf

doc = ezdxf.new('R2000')
msp = doc.modelspace()
for k in range(16):
    x = 1000.0 * k
    msp.add_line((x + 0, 100), (x + 80, 100))
    msp.add_line((x + 100, 120), (x + 100, 200))
    msp.add_line((x + 0, 0), (x + 100, 0))
    msp.add_line((x + 0, 50), (x + 100, 50))
    msp.add_line((x + 50, -20), (x + 50, 80))
    msp.add_circle((x + 200, 25), 20)
    msp.add_lwpolyline([(x + 300, 0), (x + 350, 0), (x + 350, 50), (x + 300, 50)], close=True)
# Cell 16 holds what the curve commands refuse: a text and a block reference.
block = doc.blocks.new(name='MARK')
block.add_line((0, 0), (10, 10))
msp.add_text('Hello', dxfattribs={'insert': (16000, 0), 'height': 5})
msp.add_blockref('MARK', (16100, 0))
doc.saveas('editing-cells.dxf')
