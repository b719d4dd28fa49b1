; Hatch patterns in drawing units of millimetres.
; Each pattern: "*NAME, description", then one line per family of parallel
; lines: angle, x-origin, y-origin, delta-x, delta-y [, dash, gap ...]
; (a positive length is a dash, a negative one a gap, 0 a dot).
*SOLID, Solid fill
*LINE45, Lines at 45 degrees
45, 0,0, 0,3.175
*ANSI31, Lines at 45 degrees (the default of HPNAME)
45, 0,0, 0,3.175
*LINE0, Horizontal lines
0, 0,0, 0,3.175
*CROSS, Cross-hatch at 45 degrees
45, 0,0, 0,3.175
135, 0,0, 0,3.175
*GRID, Square grid
0, 0,0, 0,6.35
90, 0,0, 0,6.35
*BRICK, Brick in running bond
0, 0,0, 0,6.35
90, 0,0, 0,12.7, 6.35,-6.35
90, 6.35,0, 0,12.7, -6.35,6.35
*DOTS, Dots in rows
0, 0,0, 1.5875,3.175, 0,-3.175
*ANSI32, Steel: pairs of lines at 45 degrees
45, 0,0, 0,9.525
45, 4.4901358,0, 0,9.525
*ANSI33, Bronze, brass and copper: lines at 45 degrees, dashed between
45, 0,0, 0,6.35
45, 4.4901358,0, 0,6.35, 3.175,-1.5875
*ANSI34, Plastic and rubber: groups of four lines at 45 degrees
45, 0,0, 0,19.05
45, 4.4901358,0, 0,19.05
45, 8.9802462,0, 0,19.05
45, 13.470382,0, 0,19.05
*ANSI35, Fire brick and refractory: lines at 45 degrees, dash-dot between
45, 0,0, 0,6.35
45, 4.4901358,0, 0,6.35, 7.9375,-1.5875,0,-1.5875
*ANSI36, Marble, slate and glass: staggered dash-dot lines at 45 degrees
45, 0,0, 5.55625,3.175, 7.9375,-1.5875,0,-1.5875
*ANSI37, Lead, zinc and magnesium: cross-hatch at 45 degrees
45, 0,0, 0,3.175
135, 0,0, 0,3.175
*ANSI38, Aluminium: lines at 45 degrees crossed by dashes
45, 0,0, 0,3.175
135, 0,0, 6.35,3.175, 7.9375,-4.7625
*HONEY, Honeycomb of hexagons
0, 0,0, 4.7625,2.7496262, 3.175,-6.35
120, 4.7625,-2.7496262, 4.7625,2.7496262, 3.175,-6.35
60, -1.5875,-2.7496262, 4.7625,2.7496262, 3.175,-6.35
*GRASS, Tufts of grass
90, 0,0, 12.7,12.7, 4.7625,-20.6375
45, 0,0, 0,17.9605178, 3.175,-14.7855178
135, 0,0, 0,17.9605178, 3.175,-14.7855178
*EARTH, Earth: woven groups of three lines
0, 0,.79375, 6.35,6.35, 6.35,-6.35
0, 0,3.175, 6.35,6.35, 6.35,-6.35
0, 0,5.55625, 6.35,6.35, 6.35,-6.35
90, 7.14375,0, 6.35,6.35, 6.35,-6.35
90, 9.525,0, 6.35,6.35, 6.35,-6.35
90, 11.90625,0, 6.35,6.35, 6.35,-6.35
*CONCRETE, Concrete: stones and grit
0, 0,0, 6.35,10.9985302, 3.048,-9.652
120, 3.048,0, 6.35,10.9985302, 3.048,-9.652
60, 0,0, 6.35,10.9985302, 3.048,-9.652
0, 6.35,6.35, 6.35,10.9985302, 2.032,-10.668
60, 7.366,4.5902372, 6.35,10.9985302, 2.032,-10.668
120, 7.366,4.5902372, 6.35,10.9985302, 2.032,-10.668
0, 2.54,7.62, 6.35,10.9985302, 0,-12.7
0, 10.16,3.048, 6.35,10.9985302, 0,-12.7
0, 5.08,1.27, 6.35,10.9985302, 0,-12.7
*NET, Fine square grid
0, 0,0, 0,3.175
90, 0,0, 0,3.175
*DASH, Dashed lines
0, 0,0, 3.175,3.175, 3.175,-3.175
*SQUARE, Small squares in rows
0, 0,0, 0,3.175, 3.175,-3.175
90, 0,0, 0,3.175, 3.175,-3.175
