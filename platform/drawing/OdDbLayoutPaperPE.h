#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdRxObject.h"

class OdDbLayout;
class OdGiWorldDraw;

// Protocol extension of the layout class through which the host draws a
// layout's paper: the sheet, its border and the printable area's margins.
// The platform asks for it on the layout (queryX with this class) and draws
// nothing of its own when no extension is attached.
//
// Each request gets the layout, the drawing context and the four corners of
// what is to be drawn, counter-clockwise from the lower-left; it answers
// true when the host has dealt with it.
class OdDbLayoutPaperPE : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbLayoutPaperPE);

public:
    virtual bool drawPaper(const OdDbLayout* layout, OdGiWorldDraw* worldDraw, const OdGePoint3d* corners) = 0;
    virtual bool drawBorder(const OdDbLayout* layout, OdGiWorldDraw* worldDraw, const OdGePoint3d* corners) = 0;
    virtual bool drawMargins(const OdDbLayout* layout, OdGiWorldDraw* worldDraw, const OdGePoint3d* corners) = 0;
};
using OdDbLayoutPaperPEPtr = OdSmartPtr<OdDbLayoutPaperPE>;
