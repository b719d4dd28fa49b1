/*
 * Places a block in the drawing and gives the new reference its attributes. The reference is added
 * to the database first, because the attributes are stored under its id. Then the block's
 * non-constant attribute definitions are collected, a value is settled for each, and an attribute
 * is built from each pair and carried into place by the reference's own transform. A block without
 * such definitions yields a bare reference and asks nothing.
 */
#include "modules/annotate/BlockReferenceMaker.h"

#include "modules/annotate/AnnotationPrompts.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdRequestTrackers.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbAttributeDefinition.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"

#include <QCoreApplication>

#include <vector>

namespace {

// The value of one attribute: asked by the definition's prompt (its tag
// when it has none), Enter keeping the default.
OdString AskedValue(OdDbUserIO& io, const OdDbAttributeDefinition& definition)
{
    // The tag stands in as the question when the definition has no prompt. A default is shown in
    // angle brackets, as in "Room <101>: ", and left out when it is empty.
    const QString prompt =
        definition.prompt().isEmpty() ? definition.tag().toQString() : definition.prompt().toQString();
    const QString fallback = definition.textString().toQString();
    const QString question =
        fallback.isEmpty() ? prompt + QStringLiteral(": ") : QStringLiteral("%1 <%2>: ").arg(prompt, fallback);
    // Spaces must be allowed, or a value of several words would end at its first space.
    const OdString answer = io.getString(OdString(question), OdEd::kGstAllowSpaces, definition.textString());
    // An empty answer always gives the definition's text, so a default that is not empty cannot be
    // replaced by an empty value here.
    return answer.isEmpty() ? definition.textString() : answer;
}

// The attribute a definition gives a reference: the definition's text in
// the block, carried where the reference puts the block.
OdDbAttributePtr AttributeFrom(const OdDbAttributeDefinition& definition, const OdString& value,
                               const OdGeMatrix3d& blockTransform)
{
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    // The general entity properties come over first; the text settings that follow are set one by
    // one from the definition.
    attribute->setPropertiesFrom(&definition);
    attribute->setTextStyle(definition.textStyle());
    attribute->setHeight(definition.height());
    attribute->setWidthFactor(definition.widthFactor());
    attribute->setOblique(definition.oblique());
    attribute->setRotation(definition.rotation());
    attribute->setNormal(definition.normal());
    attribute->setHorizontalMode(definition.horizontalMode());
    attribute->setVerticalMode(definition.verticalMode());
    attribute->setPosition(definition.position());
    attribute->setAlignmentPoint(definition.alignmentPoint());
    attribute->setTag(definition.tag());
    // Constant and preset are the definition's; the value keeps invisible
    // and verify.
    attribute->setFlags(static_cast<std::int16_t>(definition.flags() & 1));
    attribute->setTextString(value);
    // The transform comes last because it acts on the geometry copied above, which is in block
    // coordinates. With the block's base at the origin and the reference at (10,5), unscaled and
    // unrotated, a definition at (2,0) gives an attribute at (12,5).
    attribute->transformBy(blockTransform);
    return attribute;
}

} // namespace

OdDbObjectId InsertBlockReference(const DraftingSession& session, OdDbObjectId blockId, const BlockPlacement& placement,
                                  bool askAttributes)
{
    OdDbDatabase& database = session.database();
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(placement.position);
    reference->setScaleFactors(placement.scale);
    reference->setRotation(placement.rotation);
    const OdDbObjectId referenceId = session.addEntity(reference.get());

    std::vector<OdDbAttributeDefinitionPtr> definitions;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    // Constant definitions get no attribute, as their text is part of the block itself. If the
    // block cannot be opened the list stays empty and the reference is returned without
    // attributes.
    if (!block.isNull())
        for (OdDbObjectId id : block->entityIds())
            if (OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(id.openObject());
                !definition.isNull() && !definition->isConstant())
                definitions.push_back(definition);
    if (definitions.empty())
        return referenceId;

    OdDbHostAppServices* services = database.appServices();
    // ATTREQ set to 0 turns the questions off even if the caller wants them; a database without
    // host services counts as having it on.
    const bool ask = askAttributes && (services == nullptr || services->getATTREQ());
    // The values are gathered in the order of `definitions`, so that `values[i]` belongs to
    // `definitions[i]` in the loop below. A definition with bit 8, preset, takes its default
    // without a question.
    std::vector<OdString> values;
    for (const OdDbAttributeDefinitionPtr& definition : definitions)
        values.push_back(ask && (definition->flags() & 8) == 0 ? AskedValue(session.io(), *definition)
                                                               : definition->textString());

    OdDbBlockReferencePtr placed = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForWrite));
    // Read from the placed reference, so it already includes the position, scale and rotation set
    // above.
    const OdGeMatrix3d transform = placed->blockTransform();
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        OdDbAttributePtr attribute = AttributeFrom(*definitions[i], values[i], transform);
        // The attribute enters the database with the reference as its owner before it is appended
        // to the reference.
        database.addOdDbObject(attribute.get(), referenceId);
        placed->appendAttribute(attribute.get());
    }
    return referenceId;
}
