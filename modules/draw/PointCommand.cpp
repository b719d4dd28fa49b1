// POINT: one POINT entity, drawn as PDMODE and PDSIZE say.
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingRequests.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbPoint.h"

#include <QObject>

// Reports the drawing's two point modes, then asks once for the place. The modes are only shown
// here; the entity is given nothing but its position, with the Z of the answer kept.
void RunPoint(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    session.message(QObject::tr("Current point modes:  PDMODE=%1  PDSIZE=%2")
                        .arg(session.database().getPDMODE())
                        .arg(Shown(session.database().getPDSIZE())));
    const Answer<OdGePoint3d> at = AskPoint(session.io(), QObject::tr("Specify a point:"));
    // Without a point the command ends before an entity is created.
    if (!at.hasValue())
        return;
    OdDbPointPtr point = OdDbPoint::createObject();
    point->setPosition(at.value);
    session.addEntity(point.get());
}
