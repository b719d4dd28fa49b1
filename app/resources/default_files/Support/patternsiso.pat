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
