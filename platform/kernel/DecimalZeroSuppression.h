#pragma once

#include <QString>

// Takes off a decimal number's text the zeros a DIMZIN value says to drop, so
// that dimensions and the numbers routines format read alike. Bit 4 drops
// the zero before the point of a number under one ("0.50" as ".50"); bit 8
// the zeros after the last significant decimal, and the point when nothing
// follows it ("1.500" as "1.5", "2.00" as "2"). The other bits concern feet
// and inches and leave a decimal alone; a negative value drops nothing.
QString WithoutSuppressedZeros(QString decimal, int zeroSuppression);
