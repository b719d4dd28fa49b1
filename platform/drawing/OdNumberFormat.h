#pragma once

#include "platform/drawing/OdString.h"

// A real as text, always with a point as decimal separator whatever the
// process locale. format is 'f', 'e' or 'g' as in printf; flags is unused.
OdString odDToStr(double value, char format = 'f', int precision = 6, int flags = 0);

// printf of one real under the C locale, for the platform's formatters.
std::string odFormatDoubleC(const char* printfSpec, double value);
