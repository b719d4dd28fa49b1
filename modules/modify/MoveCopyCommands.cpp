// MOVE and COPY: a base point and a second point (or a displacement), the
// entities drawn where they would go while the second point is asked.
#include "modules/common/DraftingSession.h"
#include "modules/modify/DragCopiesTracker.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityTransforms.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdStaticRxObject.h"

#include <cfloat>
#include <optional>

namespace {

// The displacement the user gives: a base point then a second point (Enter
// there takes the base point itself as the displacement), or the
// Displacement keyword and a vector. None when nothing was selected.
std::optional<OdGeVector3d> AskDisplacement(const DraftingSession& session, const std::vector<OdDbObjectId>& ids,
                                            std::optional<OdGePoint3d>& base, bool& done)
{
    done = false;
    // A caller that already has a base point passes it in and this question is skipped. MOVE
    // passes an empty one.
    if (!base) {
        try {
            base = AskPointOrEnter(session, EditText("Specify base point or [Displacement] <Displacement>: "),
                                   QStringLiteral("Displacement"));
        } catch (const OdEdKeyword&) {
            // The keyword comes as an exception, and clearing the base lets it share the path of a
            // plain Enter below.
            base.reset();
        }
        if (!base) {
            const OdGePoint3d zero(0, 0, 0);
            const OdGePoint3d d = session.io().getPoint(OdString(EditText("Specify displacement <0,0,0>: ")), 0, &zero);
            // Tells COPY that the displacement was given outright, with no base point from which
            // further copies could be measured.
            done = true;
            return d.asVector();
        }
    }
    const OdGePoint3d from = *base;
    OdStaticRxObject<DragCopiesTracker> tracker(
        ids, [from](const OdGePoint3d& p) { return std::vector<OdGeMatrix3d>{OdGeMatrix3d::translation(p - from)}; },
        from);
    // A point nobody would enter serves as the default, so getting it back means Enter was
    // pressed. A default such as the origin could not be told from a real answer.
    const OdGePoint3d none(DBL_MAX, -DBL_MAX, DBL_MAX);
    const OdGePoint3d to =
        session.io().getPoint(OdString(EditText("Specify second point or <use first point as displacement>: ")), 0,
                              &none, OdString(), &tracker);
    // With a base point of (5, 2, 0), Enter moves the entities by 5 in x and 2 in y.
    if (to == none) {
        done = true;
        return from.asVector();
    }
    return to - from;
}

} // namespace

// Asks for one displacement and applies it to the selected entities themselves, so done is of no
// interest here. The count reported is the one TransformEntities returns.
void MoveCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    const std::vector<OdDbObjectId> ids = SelectForEditing(session);
    if (ids.empty())
        return;
    std::optional<OdGePoint3d> base;
    bool done = false;
    const std::optional<OdGeVector3d> move = AskDisplacement(session, ids, base, done);
    if (!move)
        return;
    const int moved = TransformEntities(session, ids, OdGeMatrix3d::translation(*move), false);
    session.message(EditText("%n entity moved.", "%n entities moved.", moved));
}

// Settles the base point and the copy mode first, then makes one copy of the selection per round.
// The first round gets its displacement from AskDisplacement; later ones ask for a second point
// only.
void CopyCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    const std::vector<OdDbObjectId> ids = SelectForEditing(session);
    if (ids.empty())
        return;
    std::optional<OdGePoint3d> base;
    // Multiple is the mode unless the user changes it for this run.
    bool single = false;
    for (;;) {
        try {
            base = AskPointOrEnter(session, EditText("Specify base point or [Displacement/Multiple] <Displacement>: "),
                                   QStringLiteral("Displacement Multiple"));
        } catch (const OdEdKeyword& keyword) {
            if (keyword.keywordIndex() == 1) {
                const int mode = session.io().getKeyword(
                    OdString(EditText("Enter a copy mode option [Single/Multiple] <Multiple>: ")),
                    OdString(u"Single Multiple"), single ? 0 : 1);
                single = mode == 0;
                // Choosing a mode is not an answer to the base point question, so that is asked
                // again.
                continue;
            }
            base.reset();
        }
        break;
    }
    for (int round = 0;; ++round) {
        bool done = false;
        std::optional<OdGeVector3d> move;
        if (round == 0) {
            // The base is passed by reference, so a point taken there also serves the later
            // rounds.
            move = AskDisplacement(session, ids, base, done);
        } else {
            // The base is set by now, since the loop ends after any round that leaves it empty. As
            // the sources do not move, the displacements are measured from the same point and not
            // from the latest copy.
            const OdGePoint3d from = *base;
            OdStaticRxObject<DragCopiesTracker> tracker(
                ids,
                [from](const OdGePoint3d& p) { return std::vector<OdGeMatrix3d>{OdGeMatrix3d::translation(p - from)}; },
                from);
            const OdGePoint3d none(DBL_MAX, -DBL_MAX, DBL_MAX);
            OdGePoint3d to = none;
            try {
                to = session.io().getPoint(OdString(EditText("Specify second point or [Exit] <Exit>: ")), 0, &none,
                                           OdString(u"Exit"), &tracker);
            } catch (const OdEdKeyword&) {
                break;
            }
            // Enter returns the marker point and ends the copying, just as the Exit keyword does.
            if (to == none)
                break;
            move = to - from;
        }
        if (!move)
            break;
        TransformEntities(session, ids, OdGeMatrix3d::translation(*move), true);
        // A displacement given outright or single mode ends the command after one copy.
        if (done || single || !base)
            break;
    }
}
