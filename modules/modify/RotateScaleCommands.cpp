// ROTATE and SCALE: about a base point, by an angle or factor typed or given
// against a reference, moving the entities or copies of them.
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityTransforms.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"

#include <cmath>

void RotateCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    const std::vector<OdDbObjectId> ids = SelectForEditing(session);
    if (ids.empty())
        return;
    OdDbUserIO& io = session.io();
    const OdGePoint3d base = io.getPoint(OdString(EditText("Specify base point: ")));
    bool copy = false;
    double angle = 0.0;
    for (;;) {
        try {
            angle = io.getAngle(OdString(EditText("Specify rotation angle or [Copy/Reference] <0>: ")), 0, 0.0,
                                OdString(u"Copy Reference"));
        } catch (const OdEdKeyword& keyword) {
            if (keyword.keywordIndex() == 0) {
                copy = true;
                session.message(EditText("Rotating a copy of the selected entities."));
                continue;
            }
            const double reference = io.getAngle(OdString(EditText("Specify the reference angle <0>: ")), 0, 0.0);
            const double wanted = io.getAngle(OdString(EditText("Specify the new angle <0>: ")), 0, 0.0);
            angle = wanted - reference;
        }
        break;
    }
    TransformEntities(session, ids, PlanRotation(angle, base), copy);
}

void ScaleCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    const std::vector<OdDbObjectId> ids = SelectForEditing(session);
    if (ids.empty())
        return;
    OdDbUserIO& io = session.io();
    const OdGePoint3d base = io.getPoint(OdString(EditText("Specify base point: ")));
    bool copy = false;
    double factor = 1.0;
    for (;;) {
        try {
            factor = io.getDist(OdString(EditText("Specify scale factor or [Copy/Reference] <1>: ")), 0, 1.0,
                                OdString(u"Copy Reference"));
        } catch (const OdEdKeyword& keyword) {
            if (keyword.keywordIndex() == 0) {
                copy = true;
                session.message(EditText("Scaling a copy of the selected entities."));
                continue;
            }
            const double reference = io.getDist(OdString(EditText("Specify reference length <1>: ")), 0, 1.0);
            const double wanted = io.getDist(OdString(EditText("Specify new length <1>: ")), 0, 1.0);
            if (reference <= 0.0) {
                session.message(EditText("The reference length must be more than 0."));
                return;
            }
            factor = wanted / reference;
        }
        if (!(factor > 0.0) || !std::isfinite(factor)) {
            session.message(EditText("The scale factor must be more than 0."));
            continue;
        }
        break;
    }
    TransformEntities(session, ids, PlanScaling(factor, base), copy);
}
