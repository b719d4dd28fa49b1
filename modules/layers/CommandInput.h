#pragma once

#include "platform/drawing/OdGePoint3d.h"

#include <QString>
#include <QStringList>

class OdDbUserIO;

// Answers of the requests the layer and inquiry commands share, on top of
// the input engine. Every request goes through the engine, so each road
// (typed, menu, script, LISP, add-on) gets the same prompts.
namespace CommandInput {

// What a point request ended with.
enum class PointAnswer
{
    Point,
    Keyword,
    Enter
};

// Asks for a point; `keywords` ("Object Add_Object Add", see the engine's
// keyword strings) may be empty. With `base`, a rubber band runs from it. A
// keyword leaves its index in `keyword`. Esc leaves as OdEdCancel.
PointAnswer AskPoint(OdDbUserIO& io, const QString& prompt, const QString& keywords, const OdGePoint3d* base,
                     OdGePoint3d& point, int& keyword);

// A line of text (one token in a script); Enter answers an empty text.
QString AskText(OdDbUserIO& io, const QString& prompt, const QString& defaultText = QString());

// The keyword chosen, or -1 for Enter; `defaultIndex` is what Enter takes
// when given.
int AskKeyword(OdDbUserIO& io, const QString& prompt, const QString& keywords, int defaultIndex = -1);

// A comma-separated list of names, each trimmed, empty ones dropped.
QStringList SplitNames(const QString& text);

} // namespace CommandInput
