/*
 * Runs the command-line dialogues that define attributes and edit those attached to block
 * references. Defining collects every answer first and only then builds the definition and adds it
 * through the session, so leaving at a prompt adds nothing. Editing narrows a set of entities down
 * to matching attribute ids by block, tag and value, then either walks them one at a time or
 * applies one string replacement to them all. Matching opens objects for reading, and the editing
 * steps reopen each attribute for writing by its id.
 */
#include "modules/annotate/AttributeCommands.h"

#include "modules/annotate/AnnotationPrompts.h"
#include "modules/annotate/TextJustification.h"
#include "modules/common/CountedText.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdRequestTrackers.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdWildcard.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbAttributeDefinition.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString YesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

void AttributeDefinitionCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    OdDbDatabase& database = session.database();

    // Invisible, constant, verify and preset, as the flags number them.
    std::int16_t flags = 0;
    // Shows the modes again after each change, and ends when the keyword prompt returns its
    // default of -1, which is what Enter gives.
    for (;;) {
        session.message(OdString(QCoreApplication::translate("AnnotationCommands",
                                                             "Current attribute modes: Invisible=%1 Constant=%2 "
                                                             "Verify=%3 Preset=%4")
                                     .arg(YesNo(flags & 1), YesNo(flags & 2), YesNo(flags & 4), YesNo(flags & 8))));
        const int chosen =
            io.getKeyword(AnnotateTr("Enter an option to change [Invisible/Constant/Verify/Preset] <done>: "),
                          OdString(u"Invisible Constant Verify Preset"), -1);
        if (chosen < 0)
            break;
        // The keyword's index is the bit's number, so the keyword order must follow the flag
        // order. Verify is index 2 and toggles 1 << 2 = 4; choosing it a second time clears the
        // bit again.
        flags = static_cast<std::int16_t>(flags ^ (1 << chosen));
    }

    OdString tag;
    for (;;) {
        tag = io.getString(AnnotateTr("Enter attribute tag name: "));
        // An empty tag ends the command before anything is created; a tag with a space is asked
        // for again.
        if (tag.isEmpty())
            return;
        if (!tag.toQString().contains(QLatin1Char(' ')))
            break;
        session.message(AnnotateTr("A tag holds no spaces."));
    }
    const bool constant = (flags & 2) != 0;
    // A constant attribute is not asked for a prompt and stores an empty one; its value is then
    // the fixed text and not a default.
    const OdString prompt =
        constant ? OdString() : io.getString(AnnotateTr("Enter attribute prompt: "), OdEd::kGstAllowSpaces);
    const OdString value =
        io.getString(constant ? AnnotateTr("Enter attribute value: ") : AnnotateTr("Enter default attribute value: "),
                     OdEd::kGstAllowSpaces);

    TextJustification justification;
    OdDbObjectId style = database.getTEXTSTYLE();
    OdGePoint3d at;
    // Justify and Style arrive as OdEdKeyword exceptions, not as return values. Each is handled
    // and the point is asked for again, so both can be set, in either order and repeatedly, before
    // a point ends the loop.
    for (;;) {
        try {
            at = io.getPoint(AnnotateTr("Specify start point of text or [Justify/Style]: "), 0, nullptr,
                             OdString(u"Justify Style"));
            break;
        } catch (const OdEdKeyword& keyword) {
            if (keyword.keywordIndex() == 0) {
                // The index returned is a position in JustificationKeywords(), and
                // JustificationOfKeyword must read it in that same order. Enter gives 0, the first
                // keyword.
                const int index =
                    io.getKeyword(AnnotateTr("Enter an option [Left/Center/Right/Middle/TL/TC/TR/ML/MC/MR/BL/BC/BR]: "),
                                  OdString(JustificationKeywords()), 0);
                justification = JustificationOfKeyword(index);
            } else {
                const OdString name = io.getString(AnnotateTr("Enter style name: "));
                const OdDbObjectId found = database.getSymbolTableRecordId(database.getTextStyleTableId(), name);
                // An unknown name leaves the style chosen so far, which starts as the drawing's
                // current text style.
                if (found.isNull())
                    session.message(AnnotateTr("No text style of that name."));
                else
                    style = found;
            }
        }
    }
    const double fallbackHeight = database.getTEXTSIZE();
    const double height =
        io.getDist(OdString(QCoreApplication::translate("AnnotationCommands", "Specify text height <%1>: ")
                                .arg(ShortNumber(fallbackHeight))),
                   0, fallbackHeight);
    const double rotation = io.getAngle(AnnotateTr("Specify rotation angle of text <0>: "), 0, 0.0);

    OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
    definition->setDatabaseDefaults(&database);
    definition->setTextStyle(style);
    // A zero, negative or non-finite height is replaced by the drawing's text size, the same value
    // the prompt offers as its default.
    definition->setHeight(height > 0 && std::isfinite(height) ? height : fallbackHeight);
    definition->setRotation(rotation);
    // Tags are stored in capitals whatever was typed, so "part" becomes "PART".
    definition->setTag(OdString(tag.toQString().toUpper()));
    definition->setPrompt(prompt);
    definition->setTextString(value);
    definition->setFlags(flags);
    PlaceText(*definition, justification, at, &database);
    session.addEntity(definition.get());
}

namespace {

bool Matches(const OdString& text, const OdString& pattern)
{
    // An empty pattern matches everything, which is what makes Enter mean the <*> shown in the
    // prompts. Other patterns are compared without regard to case.
    return pattern.isEmpty() || pattern == OdString(u"*") || odutWcMatchNoCase(text, pattern);
}

// The attributes of the references `ids` whose block, tag and value match.
std::vector<OdDbObjectId> MatchingAttributes(const std::vector<OdDbObjectId>& ids, const OdString& blockPattern,
                                             const OdString& tagPattern, const OdString& valuePattern)
{
    std::vector<OdDbObjectId> found;
    for (OdDbObjectId id : ids) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject());
        // The ids may name entities of other types, since neither a selection nor AllReferences
        // filters them; those are dropped here.
        if (reference.isNull())
            continue;
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
        if (block.isNull() || !Matches(block->getName(), blockPattern))
            continue;
        // The result follows the order of the references and, within each, the order of its
        // attributes. One-at-a-time editing visits them in that order.
        for (OdDbObjectId attributeId : reference->attributeIds()) {
            OdDbAttributePtr attribute = OdDbAttribute::cast(attributeId.openObject());
            if (!attribute.isNull() && !attribute->isErased() && Matches(attribute->tag(), tagPattern) &&
                Matches(attribute->textString(), valuePattern))
                found.push_back(attributeId);
        }
    }
    return found;
}

// Gathers the ids of all entities in the active layout's block, not just block references, and
// leaves the sorting out to MatchingAttributes. The list is empty when that block can't be opened.
std::vector<OdDbObjectId> AllReferences(OdDbDatabase& database)
{
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(database.getActiveLayoutBTRId().openObject());
    if (!space.isNull())
        for (OdDbObjectId id : space->entityIds())
            ids.push_back(id);
    return ids;
}

OdString Replaced(const OdString& text, const OdString& from, const OdString& to)
{
    QString value = text.toQString();
    // QString::replace with an empty search string would insert the new text around every
    // character. Here it goes in front once: "12" with "X" gives "X12". Otherwise every occurrence
    // changes, case-sensitively: "A-1-1" with 1 to 2 gives "A-2-2".
    if (from.isEmpty())
        return OdString(to.toQString() + value);
    value.replace(from.toQString(), to.toQString());
    return OdString(value);
}

// Edits one attribute until Next is chosen, so several properties can be changed in turn. The id
// must be one that MatchingAttributes returned, because the opened object is used without a null
// test.
void EditOneByOne(DraftingSession& session, OdDbObjectId attributeId)
{
    OdDbUserIO& io = session.io();
    for (;;) {
        // Reopened on each pass, so the message below shows the value as the previous change left
        // it.
        OdDbAttributePtr attribute = OdDbAttribute::cast(attributeId.openObject(OdDb::kForWrite));
        // The two-argument form of arg fills both places in one pass, so a "%2" inside the tag is
        // not taken for a placeholder.
        session.message(OdString(QCoreApplication::translate("AnnotationCommands", "Attribute %1: %2")
                                     .arg(attribute->tag().toQString(), attribute->textString().toQString())));
        const int option = io.getKeyword(AnnotateTr("Enter an option [Value/Position/Height/Angle/Next] <N>: "),
                                         OdString(u"Value Position Height Angle Next"), 4);
        switch (option) {
        case 0: {
            const int how = io.getKeyword(AnnotateTr("Enter type of value modification [Change/Replace] <R>: "),
                                          OdString(u"Change Replace"), 1);
            if (how == 0) {
                const OdString from = io.getString(AnnotateTr("Enter string to change: "), OdEd::kGstAllowSpaces);
                const OdString to = io.getString(AnnotateTr("Enter new string: "), OdEd::kGstAllowSpaces);
                attribute->setTextString(Replaced(attribute->textString(), from, to));
            } else {
                attribute->setTextString(
                    io.getString(AnnotateTr("Enter new attribute value: "), OdEd::kGstAllowSpaces));
            }
            break;
        }
        case 1: {
            const OdGePoint3d to = io.getPoint(AnnotateTr("Specify new text position: "));
            // The move is measured from the point that governs the text: its position when
            // alignment is the default, otherwise its alignment point. With that point at (5,0)
            // and a target of (8,2), the whole attribute shifts by (3,2).
            const OdGePoint3d from =
                attribute->isDefaultAlignment() ? attribute->position() : attribute->alignmentPoint();
            attribute->transformBy(OdGeMatrix3d::translation(to - from));
            break;
        }
        case 2: {
            const double height = io.getDist(AnnotateTr("Specify new height: "), 0, attribute->height());
            // An unusable height leaves the old one in place.
            if (height > 0 && std::isfinite(height))
                attribute->setHeight(height);
            // The space the text takes up depends on its height, so the alignment is worked out
            // again after the change.
            attribute->adjustAlignment();
            break;
        }
        case 3:
            attribute->setRotation(io.getAngle(AnnotateTr("Specify new rotation angle: "), 0, attribute->rotation()));
            attribute->adjustAlignment();
            break;
        // Next has index 4 and is also the default, so Enter ends the editing of this attribute.
        default:
            return;
        }
    }
}

} // namespace

void AttributeEditCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    // Anything but an explicit No, index 1, means one at a time.
    const bool oneByOne =
        io.getKeyword(AnnotateTr("Edit attributes one at a time? [Yes/No] <Y>: "), OdString(u"Yes No"), 0) != 1;
    const OdString blockPattern = io.getString(AnnotateTr("Enter block name specification <*>: "));
    const OdString tagPattern = io.getString(AnnotateTr("Enter attribute tag specification <*>: "));
    const OdString valuePattern = io.getString(AnnotateTr("Enter attribute value specification <*>: "));

    std::vector<OdDbObjectId> references;
    // The second question is asked only when editing all at once. No takes the whole active layout
    // without a selection; Yes, like one-at-a-time editing, asks the user to select.
    if (!oneByOne && io.getKeyword(AnnotateTr("Edit only attributes visible on screen? [Yes/No] <Y>: "),
                                   OdString(u"Yes No"), 0) == 1)
        references = AllReferences(session.database());
    else
        references = SelectEntities(io, AnnotateTr("Select block references: "));
    const std::vector<OdDbObjectId> attributes = MatchingAttributes(references, blockPattern, tagPattern, valuePattern);
    session.message(OdString(CountedText("AnnotationCommands", "%n attribute selected.", "%n attributes selected.",
                                         int(attributes.size()))));
    // The count has been reported by now, so the user sees that nothing matched and is not asked
    // for strings that would go unused.
    if (attributes.empty())
        return;
    if (oneByOne) {
        for (OdDbObjectId id : attributes)
            EditOneByOne(session, id);
        return;
    }
    const OdString from = io.getString(AnnotateTr("Enter string to change: "), OdEd::kGstAllowSpaces);
    const OdString to = io.getString(AnnotateTr("Enter new string: "), OdEd::kGstAllowSpaces);
    // The strings are asked for once and applied to every match. An empty search string therefore
    // puts the new text in front of each value.
    for (OdDbObjectId id : attributes) {
        OdDbAttributePtr attribute = OdDbAttribute::cast(id.openObject(OdDb::kForWrite));
        attribute->setTextString(Replaced(attribute->textString(), from, to));
    }
}
