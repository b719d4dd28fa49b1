#pragma once

#include "platform/drawing/db/HatchGroups.h"
#include "platform/drawing/db/OdHatchPatternManager.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

// Draws a hatch: its solid fill, or the lines of its pattern clipped to its
// loops, or its loops alone where it has no pattern or fills are off. The
// loops bound the hatch by the even-odd rule, so a loop inside another is an
// island left open. The work is done on the screen, with the mapping from the
// hatch's plane taken as a plain scale, turn and move near the hatch; pattern
// lines are made only where the view shows the hatch.
class HatchPainter
{
public:
    // Lines closer on the screen than this many pixels are drawn as the
    // area they cover: the lines themselves could not be told apart.
    static constexpr double kDensestPixels = 1.5;
    // A hatch is never split into more pattern lines than this.
    static constexpr std::size_t kMostLines = 20000;

    // `pattern` in the pattern's own units and angles (the hatch's angle and
    // scale are applied here); null where none was found. The lines and
    // loops are drawn with the painter's pen, fills with `colour`.
    static bool Draw(QPainter& painter, const HatchGroups& hatch,
                     const std::function<QPointF(const OdGePoint2d&)>& planeToScreen, const QRectF& visible,
                     const QColor& colour, bool fillsOn, const OdHatchPattern* pattern);
    // The lines of a user-defined hatch in its own units (one unit apart,
    // crossed by a second family when doubled), placed like a pattern's.
    static OdHatchPattern UserDefinedPattern(bool doubled);
};
