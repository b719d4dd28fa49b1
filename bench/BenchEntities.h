#pragma once

#include "platform/drawing/OdString.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbText.h"

#include <QString>

// The entities the drawing benchmarks fill a model space with: the `i`-th of
// many small ones spread over rows of 100, so that no two share a place.
inline OdGePoint3d BenchSpot(int i)
{
    return OdGePoint3d(i * 0.37, (i % 100) * 1.13, 0);
}

inline OdDbLinePtr BenchLine(int i)
{
    const OdGePoint3d at = BenchSpot(i);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(at);
    line->setEndPoint(OdGePoint3d(at.x + 1.5, at.y + 0.25, 0));
    return line;
}

inline OdDbCirclePtr BenchCircle(int i)
{
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(BenchSpot(i));
    circle->setRadius(0.5 + (i % 7) * 0.1);
    return circle;
}

// A text "Label i" at the spot.
inline OdDbTextPtr BenchText(int i)
{
    OdDbTextPtr text = OdDbText::createObject();
    text->setPosition(BenchSpot(i));
    text->setTextString(OdString(QStringLiteral("Label %1").arg(i)));
    return text;
}
