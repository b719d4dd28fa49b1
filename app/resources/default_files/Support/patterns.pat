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
