/*
 * Answers each paper, border and margin request with true and draws nothing, and ties this object
 * to the layout class or unties it.
 */
#include "database/CZrLayoutPaper.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbLayout.h"

bool CZrLayoutPaper::drawPaper(const OdDbLayout*, OdGiWorldDraw*, const OdGePoint3d*)
{
    return true;
}

bool CZrLayoutPaper::drawBorder(const OdDbLayout*, OdGiWorldDraw*, const OdGePoint3d*)
{
    return true;
}

bool CZrLayoutPaper::drawMargins(const OdDbLayout*, OdGiWorldDraw*, const OdGePoint3d*)
{
    return true;
}

void CZrLayoutPaper::Attach()
{
    OdDbLayout::desc()->addX(OdDbLayoutPaperPE::desc(), this);
}

void CZrLayoutPaper::Detach()
{
    OdRxClass* layoutClass = OdDbLayout::desc();
    // Compared by address, because the descriptor only says which slot is filled, not by whom.
    if (layoutClass->getX(OdDbLayoutPaperPE::desc()).get() == this)
        layoutClass->delX(OdDbLayoutPaperPE::desc());
}
