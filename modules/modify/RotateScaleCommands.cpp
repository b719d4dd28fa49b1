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

namespace {

// The answer ROTATE and SCALE share: a value typed, or `Reference` with a
// reference and a new value (`relate` turns the two into the value), while
// `Copy` switches to transforming copies and asks again.
template <class Ask, class Relate>
double AskValueOrReference(DraftingSession& session, const char* prompt, const char* copied, Ask ask, Relate relate,
                           const char* referencePrompt, const char* newPrompt, bool& copy)
{
    for (;;) {
        try {
            // `ask` returns a typed number, or the default on Enter; a keyword comes back as a
            // thrown OdEdKeyword, whose index follows the order in this list: 0 for Copy, 1 for
            // Reference.
            return ask(OdString(EditText(prompt)), OdString(u"Copy Reference"));
        } catch (const OdEdKeyword& keyword) {
            if (keyword.keywordIndex() == 0) {
                copy = true;
                session.message(EditText(copied));
                continue;
            }
            // The reference is asked in a statement of its own because C++ does not fix the order
            // in which call arguments are evaluated, and the two prompts must come in this order.
            // No keywords are offered here, and a Copy given earlier stays in force.
            const double reference = ask(OdString(EditText(referencePrompt)), OdString());
            return relate(reference, ask(OdString(EditText(newPrompt)), OdString()));
        }
    }
}

} // namespace

void RotateCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    const std::vector<OdDbObjectId> ids = SelectForEditing(session);
    if (ids.empty())
        return;
    OdDbUserIO& io = session.io();
    const OdGePoint3d base = io.getPoint(OdString(EditText("Specify base point: ")));
    bool copy = false;
    // With a reference of 30 degrees and a new angle of 75 the entities turn by 45; a new angle
    // below the reference gives a negative turn.
    const double angle = AskValueOrReference(
        session, "Specify rotation angle or [Copy/Reference] <0>: ", "Rotating a copy of the selected entities.",
        [&](const OdString& prompt, const OdString& keywords) { return io.getAngle(prompt, 0, 0.0, keywords); },
        [](double reference, double wanted) { return wanted - reference; },
        "Specify the reference angle <0>: ", "Specify the new angle <0>: ", copy);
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
    // A bad typed factor asks again, while a bad reference length ends the command. `copy` stands
    // outside the loop, so Copy survives a new round.
    for (;;) {
        bool badReference = false;
        const double factor = AskValueOrReference(
            session, "Specify scale factor or [Copy/Reference] <1>: ", "Scaling a copy of the selected entities.",
            [&](const OdString& prompt, const OdString& keywords) { return io.getDist(prompt, 0, 1.0, keywords); },
            [&](double reference, double wanted) {
                // The flag tells the two failures apart, since the 0.0 answered here would
                // otherwise look like a bad factor. A reference of 4 and a new length of 10 give
                // 2.5.
                badReference = reference <= 0.0;
                return badReference ? 0.0 : wanted / reference;
            },
            "Specify reference length <1>: ", "Specify new length <1>: ", copy);
        if (badReference) {
            session.message(EditText("The reference length must be more than 0."));
            return;
        }
        // The negated test also catches NaN, and `isfinite` catches a quotient that overflowed
        // because the reference was tiny.
        if (!(factor > 0.0) || !std::isfinite(factor)) {
            session.message(EditText("The scale factor must be more than 0."));
            continue;
        }
        TransformEntities(session, ids, PlanScaling(factor, base), copy);
        return;
    }
}
