#!/usr/bin/python3
# Writes editing-cells.dxf: one cell of the editing commands' fixture, repeated
# every 1000 units along X so that each command of one run works on a fresh
# copy, and a last cell of entities that are no curves. A cell: two lines aimed at a corner (100,100) (a horizontal one ending
# at x 80, a vertical one starting at y 120), two horizontal lines crossed by a
# vertical one, a circle and a closed square polyline.
import math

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
# Cell 12, for STRETCH, also holds a half circle: the right half of a circle
# round (12450,25).
msp.add_arc((12450, 25), 25, 270, 90)
# Cell 16 holds what the curve commands refuse: a text and a block reference.
block = doc.blocks.new(name='MARK')
block.add_line((0, 0), (10, 10))
msp.add_text('Hello', dxfattribs={'insert': (16000, 0), 'height': 5})
msp.add_blockref('MARK', (16100, 0))
# Cell 17, for JOIN: two lines along one line with a gap, two arcs of one
# circle, two lines and a half circle that meet end to end, and two arcs that
# close a circle.
msp.add_line((17000, 0), (17040, 0))
msp.add_line((17060, 0), (17100, 0))
msp.add_arc((17200, 25), 20, 0, 90)
msp.add_arc((17200, 25), 20, 90, 180)
msp.add_line((17300, 0), (17350, 0))
msp.add_line((17350, 0), (17350, 50))
msp.add_arc((17325, 50), 25, 0, 180)
# Two halves of one circle.
msp.add_arc((17420, 100), 10, 0, 180)
msp.add_arc((17420, 100), 10, 180, 360)
# Cell 18, for EXPLODE: a block of a line, a circle and a quarter arc placed
# turned a quarter and doubled, and placed stretched along X; a closed
# polyline with a half-circle segment and a width.
part = doc.blocks.new(name='PART')
part.add_line((0, 0), (10, 0))
part.add_circle((10, 0), 5)
part.add_arc((0, 0), 10, 0, 90)
msp.add_blockref('PART', (18000, 100), dxfattribs={'xscale': 2, 'yscale': 2, 'rotation': 90})
msp.add_blockref('PART', (18100, 100), dxfattribs={'xscale': 2, 'yscale': 1})
msp.add_lwpolyline([(18300, 0, 1, 1, 0), (18350, 0, 1, 1, 1), (18350, 50, 1, 1, 0), (18300, 50, 1, 1, 0)],
                   format='xyseb', close=True)
# Old-style polylines: a flat one with a half-circle segment, a 3D one.
msp.add_polyline2d([(18400, 100, 0, 0, 0), (18450, 100, 0, 0, 1), (18450, 150, 0, 0, 0)], format='xyseb')
msp.add_polyline3d([(18400, 200, 0), (18450, 200, 0), (18450, 250, 5)])
# Cell 19, for PEDIT: an open polyline, a closed one, one with a half-circle
# segment, two lines meeting at a corner, and an old-style polyline.
msp.add_lwpolyline([(19300, 0), (19350, 0), (19350, 50), (19300, 50)])
msp.add_lwpolyline([(19400, 0), (19450, 0), (19450, 50), (19400, 50)], close=True)
msp.add_lwpolyline([(19000, 100, 0), (19050, 100, 1), (19050, 150, 0)], format='xyb')
msp.add_line((19000, 0), (19100, 0))
msp.add_line((19100, 0), (19100, 50))
# An old-style flat polyline with a half-circle segment.
msp.add_polyline2d([(19200, 100, 0, 0, 0), (19250, 100, 0, 0, 1), (19250, 150, 0, 0, 0)], format='xyseb')
# Cell 20, for MATCHPROP: a line with its own layer, colour, linetype, scale,
# weight and thickness, and a line and a circle with the defaults.
doc.layers.add('EDGES')
doc.linetypes.add('DASHED', pattern=[0.75, 0.5, -0.25], description='Dashed __ __ __')
msp.add_line((20000, 0), (20100, 0), dxfattribs={'layer': 'EDGES', 'color': 1, 'linetype': 'DASHED',
                                                 'ltscale': 2, 'lineweight': 50, 'thickness': 3})
msp.add_line((20000, 50), (20100, 50))
msp.add_circle((20200, 25), 20)
# A text in its own style and size, and a plain one.
doc.styles.new('NARROW', dxfattribs={'font': 'txt', 'width': 0.8})
msp.add_text('Big', dxfattribs={'insert': (20300, 0), 'height': 8, 'style': 'NARROW'})
msp.add_text('Small', dxfattribs={'insert': (20300, 50), 'height': 2.5})
# Cell 21, for LENGTHEN: a quarter arc; open polylines of two straight
# segments, of a straight one and a half circle, and of a quarter circle.
msp.add_arc((21200, 25), 20, 0, 90)
msp.add_lwpolyline([(21300, 0), (21350, 0), (21350, 50)])
msp.add_lwpolyline([(21300, 100), (21350, 100), (21350, 150)])
msp.add_lwpolyline([(21400, 0, 0), (21450, 0, 1), (21450, 50, 0)], format='xyb')
msp.add_lwpolyline([(21420, 100, math.tan(math.pi / 8)), (21445, 125, 0)], format='xyb')
# Cell 22, for EXPLODE of a dimension: a linear dimension of 100 drawn by its block.
msp.add_linear_dim(base=(22050, -20), p1=(22000, 0), p2=(22100, 0)).render()
# Cell 23, for attributes: a block reference with an attribute, and a block
# that holds one.
tag = doc.blocks.new(name='TAG')
tag.add_line((0, 0), (10, 0))
tag.add_attdef('NO', (0, 2), dxfattribs={'height': 2})
msp.add_blockref('TAG', (23000, 0)).add_auto_attribs({'NO': 'A-1'})
outer = doc.blocks.new(name='OUTER')
outer.add_blockref('TAG', (0, 0)).add_auto_attribs({'NO': 'B-2'})
msp.add_blockref('OUTER', (23000, 100))
doc.saveas('editing-cells.dxf')
