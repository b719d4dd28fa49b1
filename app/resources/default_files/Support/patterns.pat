; Hatch patterns in drawing units of inches.
; Each pattern: "*NAME, description", then one line per family of parallel
; lines: angle, x-origin, y-origin, delta-x, delta-y [, dash, gap ...]
; (a positive length is a dash, a negative one a gap, 0 a dot).
*SOLID, Solid fill
*LINE45, Lines at 45 degrees
45, 0,0, 0,.125
*ANSI31, Lines at 45 degrees (the default of HPNAME)
45, 0,0, 0,.125
*LINE0, Horizontal lines
0, 0,0, 0,.125
*CROSS, Cross-hatch at 45 degrees
45, 0,0, 0,.125
135, 0,0, 0,.125
*GRID, Square grid
0, 0,0, 0,.25
90, 0,0, 0,.25
*BRICK, Brick in running bond
0, 0,0, 0,.25
90, 0,0, 0,.5, .25,-.25
90, .25,0, 0,.5, -.25,.25
*DOTS, Dots in rows
0, 0,0, .0625,.125, 0,-.125
*ANSI32, Steel: pairs of lines at 45 degrees
45, 0,0, 0,.375
45, .176777,0, 0,.375
*ANSI33, Bronze, brass and copper: lines at 45 degrees, dashed between
45, 0,0, 0,.25
45, .176777,0, 0,.25, .125,-.0625
*ANSI34, Plastic and rubber: groups of four lines at 45 degrees
45, 0,0, 0,.75
45, .176777,0, 0,.75
45, .353553,0, 0,.75
45, .53033,0, 0,.75
*ANSI35, Fire brick and refractory: lines at 45 degrees, dash-dot between
45, 0,0, 0,.25
45, .176777,0, 0,.25, .3125,-.0625,0,-.0625
*ANSI36, Marble, slate and glass: staggered dash-dot lines at 45 degrees
45, 0,0, .21875,.125, .3125,-.0625,0,-.0625
*ANSI37, Lead, zinc and magnesium: cross-hatch at 45 degrees
45, 0,0, 0,.125
135, 0,0, 0,.125
*ANSI38, Aluminium: lines at 45 degrees crossed by dashes
45, 0,0, 0,.125
135, 0,0, .25,.125, .3125,-.1875
*HONEY, Honeycomb of hexagons
0, 0,0, .1875,.108253, .125,-.25
120, .1875,-.108253, .1875,.108253, .125,-.25
60, -.0625,-.108253, .1875,.108253, .125,-.25
*GRASS, Tufts of grass
90, 0,0, .5,.5, .1875,-.8125
45, 0,0, 0,.707107, .125,-.582107
135, 0,0, 0,.707107, .125,-.582107
*EARTH, Earth: woven groups of three lines
0, 0,.03125, .25,.25, .25,-.25
0, 0,.125, .25,.25, .25,-.25
0, 0,.21875, .25,.25, .25,-.25
90, .28125,0, .25,.25, .25,-.25
90, .375,0, .25,.25, .25,-.25
90, .46875,0, .25,.25, .25,-.25
*CONCRETE, Concrete: stones and grit
0, 0,0, .25,.433013, .12,-.38
120, .12,0, .25,.433013, .12,-.38
60, 0,0, .25,.433013, .12,-.38
0, .25,.25, .25,.433013, .08,-.42
60, .29,.180718, .25,.433013, .08,-.42
120, .29,.180718, .25,.433013, .08,-.42
0, .1,.3, .25,.433013, 0,-.5
0, .4,.12, .25,.433013, 0,-.5
0, .2,.05, .25,.433013, 0,-.5
*NET, Fine square grid
0, 0,0, 0,.125
90, 0,0, 0,.125
*DASH, Dashed lines
0, 0,0, .125,.125, .125,-.125
*SQUARE, Small squares in rows
0, 0,0, 0,.125, .125,-.125
90, 0,0, 0,.125, .125,-.125
