#pragma once

#include "platform/drawing/OdDbLayoutPaperPE.h"
#include "platform/drawing/OdStaticRxObject.h"

// The program's layout-paper extension: the paper of a layout is drawn by
// the graphics view itself, so each request is acknowledged and draws
// nothing into the context. The services object holds one instance, not
// counted, attached to the layout class while the platform is initialised.
class CZrLayoutPaper : public OdStaticRxObject<OdDbLayoutPaperPE>
{
public:
    bool drawPaper(const OdDbLayout* layout, OdGiWorldDraw* worldDraw, const OdGePoint3d* corners) override;
    bool drawBorder(const OdDbLayout* layout, OdGiWorldDraw* worldDraw, const OdGePoint3d* corners) override;
    bool drawMargins(const OdDbLayout* layout, OdGiWorldDraw* worldDraw, const OdGePoint3d* corners) override;

    // Makes this the layout class's paper extension (replacing any other).
    void Attach();
    // Removes the layout class's paper extension when it is this one; one
    // attached since by someone else stays.
    void Detach();
};
