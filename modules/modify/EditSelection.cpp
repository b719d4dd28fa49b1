/*
 * Serves the editing commands at their edges: getting the entities to work on, reading system
 * variables, asking for points and wording refusals. SelectForEditing reads its setting through
 * IntVariable, and CannotBe builds its sentence on EntityKindName. Nothing is stored here; the one
 * lasting effect is that a pick-first selection is cleared from the session's input once it is
 * used.
 */
#include "modules/modify/EditSelection.h"

#include "modules/common/DraftingSession.h"
#include "modules/modify/EditText.h"
#include "platform/drawing/OdDbSelectionSet.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/VariableValueAsInt.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <cfloat>

std::vector<OdDbObjectId> SelectForEditing(const DraftingSession& session, const QString& prompt)
{
    OdDbUserIO& io = session.io();
    // A variable that cannot be read counts as 1, so the earlier selection is then still honoured.
    // An empty one falls through to the prompt.
    if (IntVariable(session, u"PICKFIRST", 1) == 1) {
        OdDbSelectionSetPtr first = io.pickfirst();
        if (!first.isNull() && first->numEntities() > 0) {
            // Taken once: the next command asks again.
            io.setPickfirst(nullptr);
            // The local pointer still holds the set, so its ids can be read after the input object
            // has let go of it.
            return first->objectIdArray();
        }
    }
    const QString text = prompt.isEmpty() ? EditText("Select entities: ") : prompt;
    OdDbSelectionSetPtr chosen = io.select(OdString(text));
    // No set and an empty set look alike to callers, which need only test for an empty list.
    return chosen.isNull() ? std::vector<OdDbObjectId>() : chosen->objectIdArray();
}

// An exception from the lookup or from the conversion ends in the fallback, so a command does not
// stop over an unreadable setting.
int IntVariable(const DraftingSession& session, const char16_t* name, int fallback)
{
    try {
        return VariableValueAsInt(session.database().getSysVar(OdString(name)).get(), fallback);
    } catch (...) {
        return fallback;
    }
}

double RealVariable(const DraftingSession& session, const char16_t* name, double fallback)
{
    try {
        OdResBufPtr value = session.database().getSysVar(OdString(name));
        // The value is dereferenced here, so a null one has to be caught before the call.
        return value.isNull() ? fallback : value->getDouble();
    } catch (...) {
        return fallback;
    }
}

std::optional<OdGePoint3d> AskPointOrEnter(const DraftingSession& session, const QString& prompt,
                                           const QString& keywords)
{
    // The engine answers Enter with the default: one no drafter can type.
    const OdGePoint3d none(DBL_MAX, -DBL_MAX, DBL_MAX);
    // Enter hands back the far-off default, which becomes an empty optional below, so callers
    // never meet that value.
    const OdGePoint3d point = session.io().getPoint(OdString(prompt), 0, &none, OdString(keywords));
    if (point == none)
        return std::nullopt;
    return point;
}

QString EntityKindName(const OdDbEntity* entity)
{
    if (!entity)
        return EditText("an entity");
    const QString dxf = entity->dxfName().toQString();
    struct Name
    {
        const char* dxf;
        const char* name;
    };
    // The macro only marks the texts for translation; EditText looks them up when a name is
    // needed, so the table can be constant. A new row must use the same context, or its
    // translation is not found.
    static constexpr Name kNames[] = {
        {"LINE", QT_TRANSLATE_NOOP("EditingCommands", "a line")},
        {"ARC", QT_TRANSLATE_NOOP("EditingCommands", "an arc")},
        {"CIRCLE", QT_TRANSLATE_NOOP("EditingCommands", "a circle")},
        {"ELLIPSE", QT_TRANSLATE_NOOP("EditingCommands", "an ellipse")},
        {"LWPOLYLINE", QT_TRANSLATE_NOOP("EditingCommands", "a polyline")},
        {"POLYLINE", QT_TRANSLATE_NOOP("EditingCommands", "a polyline")},
        {"SPLINE", QT_TRANSLATE_NOOP("EditingCommands", "a spline")},
        {"XLINE", QT_TRANSLATE_NOOP("EditingCommands", "a construction line")},
        {"RAY", QT_TRANSLATE_NOOP("EditingCommands", "a ray")},
        {"POINT", QT_TRANSLATE_NOOP("EditingCommands", "a point")},
        {"TEXT", QT_TRANSLATE_NOOP("EditingCommands", "a text")},
        {"MTEXT", QT_TRANSLATE_NOOP("EditingCommands", "a multiline text")},
        {"INSERT", QT_TRANSLATE_NOOP("EditingCommands", "a block reference")},
        {"HATCH", QT_TRANSLATE_NOOP("EditingCommands", "a hatch")},
        {"DIMENSION", QT_TRANSLATE_NOOP("EditingCommands", "a dimension")},
        {"ATTDEF", QT_TRANSLATE_NOOP("EditingCommands", "an attribute definition")},
        {"SOLID", QT_TRANSLATE_NOOP("EditingCommands", "a solid")},
        {"3DFACE", QT_TRANSLATE_NOOP("EditingCommands", "a 3D face")},
        {"VIEWPORT", QT_TRANSLATE_NOOP("EditingCommands", "a viewport")},
        {"IMAGE", QT_TRANSLATE_NOOP("EditingCommands", "an image")},
    };
    // The match is exact and case-sensitive. A kind without a row, such as 3DSOLID, is reported
    // under its DXF name.
    for (const Name& name : kNames)
        if (dxf == QLatin1String(name.dxf))
            return EditText(name.name);
    return EditText("an entity of the kind %1").arg(dxf);
}

QString CannotBe(const OdDbEntity* entity, const QString& verb)
{
    QString kind = EntityKindName(entity);
    // "a line" becomes "A line" to open the sentence; an empty text has no first character to
    // change.
    if (!kind.isEmpty())
        kind[0] = kind[0].toUpper();
    // Both texts go in with one call, so a percent sign and digit inside the first cannot be taken
    // for the place of the second.
    return EditText("%1 cannot be %2.").arg(kind, verb);
}
