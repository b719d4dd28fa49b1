// MATCHPROP: the source entity's layer, colour, linetype, linetype scale and
// lineweight given to every destination entity; its thickness to those that
// have one; a text's style and height to texts; a dimension's style to
// dimensions.
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityPick.h"
#include "platform/drawing/OdDbSelectionSet.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbText.h"

#include <optional>

namespace {

// The thickness of an entity that has one.
std::optional<double> ThicknessOf(const OdDbEntity* entity)
{
    if (const auto* line = OdDbLine::cast(entity).get())
        return line->thickness();
    if (const auto* circle = OdDbCircle::cast(entity).get())
        return circle->thickness();
    if (const auto* poly = OdDbPolyline::cast(entity).get())
        return poly->thickness();
    if (const auto* text = OdDbText::cast(entity).get())
        return text->thickness();
    if (const auto* point = OdDbPoint::cast(entity).get())
        return point->thickness();
    // No value means the kind has no thickness at all. That differs from a thickness of 0, which
    // is a value and gets copied.
    return std::nullopt;
}

// Tries the same five kinds as ThicknessOf, and the two lists must stay in step: Match asks
// ThicknessOf whether the destination has a thickness and then relies on this to set it. Any other
// kind is left alone without a message.
void SetThickness(OdDbEntity* entity, double thickness)
{
    if (auto* line = OdDbLine::cast(entity).get())
        line->setThickness(thickness);
    else if (auto* circle = OdDbCircle::cast(entity).get())
        circle->setThickness(thickness);
    else if (auto* poly = OdDbPolyline::cast(entity).get())
        poly->setThickness(thickness);
    else if (auto* text = OdDbText::cast(entity).get())
        text->setThickness(thickness);
    else if (auto* point = OdDbPoint::cast(entity).get())
        point->setThickness(thickness);
}

// A text's style and height, as a single-line or a multiline text has them.
struct TextLook
{
    OdDbObjectId style;
    double height;
};

// Brings both kinds of text to one form, so a look read from a single-line text can be given to a
// multiline one and the other way round. Anything else gives no value.
std::optional<TextLook> TextLookOf(const OdDbEntity* entity)
{
    if (const auto* text = OdDbText::cast(entity).get())
        return TextLook{text->textStyle(), text->height()};
    if (const auto* mtext = OdDbMText::cast(entity).get())
        return TextLook{mtext->textStyle(), mtext->textHeight()};
    return std::nullopt;
}

// The counterpart of TextLookOf: a height of 2.5 read from a single-line text becomes the text
// height of a multiline one.
void SetTextLook(OdDbEntity* entity, const TextLook& look)
{
    if (auto* text = OdDbText::cast(entity).get()) {
        text->setTextStyle(look.style);
        text->setHeight(look.height);
    } else if (auto* mtext = OdDbMText::cast(entity).get()) {
        mtext->setTextStyle(look.style);
        mtext->setTextHeight(look.height);
    }
}

// Gives `destination` what it can take of `source`'s properties.
void Match(const OdDbEntity* source, OdDbEntity* destination)
{
    destination->setPropertiesFrom(source);
    // The test is for a thickness being present, not for its being other than 0, so a flat source
    // also flattens a destination that had a thickness.
    if (const std::optional<double> thickness = ThicknessOf(source); thickness && ThicknessOf(destination))
        SetThickness(destination, *thickness);
    if (const std::optional<TextLook> look = TextLookOf(source); look && TextLookOf(destination))
        SetTextLook(destination, *look);
    // Both must be dimensions. The style is handed over whole; no single dimension setting is
    // copied here.
    if (const auto* dimension = OdDbDimension::cast(source).get())
        if (auto* other = OdDbDimension::cast(destination).get())
            other->setDimensionStyle(dimension->dimensionStyle());
}

} // namespace

// Takes one source by a point, then a selection of destinations, and runs Match on them one by
// one. The source is opened for reading and is not changed.
void MatchPropCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    const OdGePoint3d at = io.getPoint(OdString(EditText("Select source entity: ")));
    OdDbEntityPtr source = OdDbEntity::cast(PickEntityAt(session, at).openObject().get());
    if (source.isNull()) {
        session.message(EditText("No entity there."));
        return;
    }
    session.message(EditText("Current active settings: Color Layer Ltype Ltscale Lineweight Thickness Text Dim"));
    OdDbSelectionSetPtr chosen = io.select(OdString(EditText("Select destination entity(s): ")));
    int matched = 0;
    if (!chosen.isNull())
        for (const OdDbObjectId& id : chosen->objectIdArray()) {
            // The source may be caught in the selection too. Passing over it keeps it from being
            // opened for writing and from being counted.
            if (id == source->objectId())
                continue;
            // An object that does not open as an entity is passed over, so the count covers just
            // those that went through Match.
            if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get()); !entity.isNull()) {
                Match(source.get(), entity.get());
                ++matched;
            }
        }
    // Reached with 0 as well, when the selection came back null or held nothing but the source.
    session.message(EditText("%n entity matched.", "%n entities matched.", matched));
}
