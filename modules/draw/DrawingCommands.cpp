#include "modules/draw/DrawingCommands.h"

#include "modules/draw/DrawingCommandBodies.h"

#include <array>

namespace {

// Every drawing command: its global name, its flags (none: each runs modally
// inside its own undo mark) and its body.
constexpr std::array kDrawingCommands{
    DraftingCommandRow{u"LINE", 0, RunLine},       DraftingCommandRow{u"XLINE", 0, RunXline},
    DraftingCommandRow{u"RAY", 0, RunRay},         DraftingCommandRow{u"PLINE", 0, RunPline},
    DraftingCommandRow{u"CIRCLE", 0, RunCircle},   DraftingCommandRow{u"ARC", 0, RunArc},
    DraftingCommandRow{u"ELLIPSE", 0, RunEllipse}, DraftingCommandRow{u"RECTANG", 0, RunRectang},
    DraftingCommandRow{u"POLYGON", 0, RunPolygon}, DraftingCommandRow{u"POINT", 0, RunPoint},
    DraftingCommandRow{u"SPLINE", 0, RunSpline},   DraftingCommandRow{u"TEXT", 0, RunText},
    DraftingCommandRow{u"DTEXT", 0, RunDtext},     DraftingCommandRow{u"MTEXT", 0, RunMtext},
};

} // namespace

std::span<const DraftingCommandRow> DrawingCommands()
{
    return kDrawingCommands;
}
