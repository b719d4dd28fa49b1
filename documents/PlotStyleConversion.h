#pragma once

class OdDbDatabase;

// Turns a drawing that names its plot styles into one whose plot styles
// follow colours: every layout forgets its plot style table, every entity of
// model and paper space its named plot style, and PSTYLEMODE becomes 1.
// A drawing that already uses colour-dependent plot styles is left alone;
// the answer says whether anything was converted.
bool ConvertNamedPlotStylesToColour(OdDbDatabase& drawing);
