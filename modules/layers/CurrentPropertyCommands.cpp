// COLOR and LWEIGHT on the command line: the colour and lineweight new
// entities take (CECOLOR, CELWEIGHT).
#include "modules/layers/CommandInput.h"
#include "modules/layers/LayerCommandBodies.h"
#include "modules/layers/PropertyValues.h"

#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/db/OdDbDatabase.h"

// Shows the present colour, reads a new one and stores it as CECOLOR. Enter or text that is no
// colour returns before the store and leaves the setting as it was.
void LayerCommandBodies::Colour(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    OdDbDatabase& db = session.database();
    const OdCmColor now = db.getCECOLOR();
    // A true colour has no index to name, so it is shown by its colour text; others are shown by
    // the name of their index.
    const QString current =
        now.isByColor() ? odcmColorText(now.entityColor()).toQString() : PropertyValues::ColourName(now.colorIndex());
    const QString text = CommandInput::AskText(
        session.io(),
        QStringLiteral("Enter default object color (name or 1-255, BYLAYER, BYBLOCK, RGB:r,g,b) <%1>:").arg(current));
    if (text.isEmpty())
        return;
    OdCmColor chosen;
    OdCmEntityColor trueColour;
    // Names and index numbers are tried first, and the colour text form only when they fail. The
    // isByColor test keeps that second road to true colours, so something like RGB:10,20,30 can
    // pass there.
    if (const std::optional<std::int16_t> colour = PropertyValues::ParseColour(text, true))
        chosen.setColorIndex(*colour);
    else if (odcmColorFromText(OdString(text), trueColour) && trueColour.isByColor())
        chosen = OdCmColor(trueColour);
    else {
        session.message(QStringLiteral("\"%1\" is not a colour: give a number from 0 to 256, a name such as red, "
                                       "BYLAYER, BYBLOCK or RGB:red,green,blue (each 0 to 255).")
                            .arg(text));
        return;
    }
    db.setCECOLOR(chosen);
}

// Works as Colour does, but for CELWEIGHT, and confirms the new value at the end.
void LayerCommandBodies::LineWeight(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    OdDbDatabase& db = session.database();
    // CELWEIGHT is held as a plain number, so it is cast to the enumeration here to be named and
    // cast back to 16 bits when stored.
    const QString current = PropertyValues::LineWeightName(OdDb::LineWeight(db.getCELWEIGHT()));
    const QString text = CommandInput::AskText(
        session.io(),
        QStringLiteral("Enter default lineweight for new objects (millimetres, ByLayer, ByBlock, Default) <%1>:")
            .arg(current));
    if (text.isEmpty())
        return;
    // The flag is true here because a new object may take ByLayer or ByBlock; -LAYER passes false,
    // as its prompt offers neither.
    const std::optional<OdDb::LineWeight> weight = PropertyValues::ParseLineWeight(text, true);
    if (!weight) {
        session.message(QStringLiteral("\"%1\" is not a lineweight: give millimetres from 0 to 2.11, ByLayer, "
                                       "ByBlock or Default.")
                            .arg(text));
        return;
    }
    db.setCELWEIGHT(static_cast<std::int16_t>(*weight));
    session.message(
        QStringLiteral("New objects will have lineweight %1.").arg(PropertyValues::LineWeightName(*weight)));
}
