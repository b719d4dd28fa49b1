#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdString.h"

#include <QString>

#include <optional>
#include <vector>

class OdDbDatabase;
class OdDbUserIO;
class OdDbObjectId;

// What the annotation commands say, in their translation context.
OdString AnnotateTr(const char* text);

// A point, or nothing when the user answers with Enter alone. A keyword of
// `keywords` still leaves as OdEdKeyword, Esc as OdEdCancel.
std::optional<OdGePoint3d> PointOrEnter(OdDbUserIO& io, const OdString& prompt, const OdString& keywords = OdString());

// The entities the user selects, in the order the selection holds them;
// empty when nothing was selected.
std::vector<OdDbObjectId> SelectEntities(OdDbUserIO& io, const OdString& prompt = OdString());

// A variable of the drawing by name as a number, or `fallback` when the
// drawing has no such variable or it holds no number.
double DrawingNumber(const OdDbDatabase& database, const char16_t* name, double fallback);
// The same as text.
OdString DrawingText(const OdDbDatabase& database, const char16_t* name, const OdString& fallback);

// A number as the command line shows it: up to `decimals` places, trailing
// zeros dropped.
QString ShortNumber(double value, int decimals = 4);
