#pragma once

#include "platform/drawing/OdString.h"

// The text a multiline text's contents show, without their formatting:
// paragraph and column breaks ("\P", "\N") become line feeds, "\~" a
// no-break space, the escaped "\\", "\{" and "\}" their characters, "\U+XXXX"
// its character, "%%d", "%%p", "%%c" the degree, plus-minus and diameter
// signs; groups "{...}" keep their text, codes with a value ("\H2x;",
// "\Fnormal|b0;", ...) and switches ("\L", "\o", ...) are dropped, and a
// stacked fraction "\S1^2;" reads "1/2".
OdString mtextPlainText(const OdString& contents);
