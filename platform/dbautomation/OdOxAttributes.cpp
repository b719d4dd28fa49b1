// Attributes: the definitions a block holds and the attributes a reference
// is given from them when it is placed.
#include "platform/dbautomation/OdOxAttributes.h"

#include "platform/dbautomation/OdOxObjectAccess.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbAttributeDefinition.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"

namespace {

// The attribute's text as the definition's: placed, sized and aligned alike.
void TakeText(OdDbAttribute& attribute, const OdDbAttributeDefinition& definition)
{
    // TakeText runs before the attribute is in the database and before it is transformed, so the
    // position, height and rotation copied below are still those of the block's own space.
    attribute.setPropertiesFrom(&definition);
    attribute.setTextStyle(definition.textStyle());
    attribute.setHeight(definition.height());
    attribute.setWidthFactor(definition.widthFactor());
    attribute.setOblique(definition.oblique());
    attribute.setRotation(definition.rotation());
    attribute.setHorizontalMode(definition.horizontalMode());
    attribute.setVerticalMode(definition.verticalMode());
    attribute.setThickness(definition.thickness());
    attribute.setNormal(definition.normal());
    attribute.setPosition(definition.position());
    attribute.setAlignmentPoint(definition.alignmentPoint());
    attribute.setTextString(definition.textString());
    attribute.setTag(definition.tag());
    // Bit 2 marks a constant definition and is cleared here, while the other flags carry over: 11
    // (invisible, constant, preset) becomes 9.
    attribute.setFlags(int16_t(definition.flags() & ~2));
}

} // namespace

bool OxIsTag(const QString& text)
{
    // The space test looks at the untrimmed text, so " TAG" and "TAG " fail just as "MY TAG" does;
    // a text of nothing but white space already fails the first test.
    return !text.trimmed().isEmpty() && !text.contains(QLatin1Char(' '));
}

void OxAddAttributesFromBlock(OdDbBlockReference& reference)
{
    OdDbDatabase* database = reference.database();
    // The reference must already be in a drawing and point to a block. Otherwise it is left as it
    // was, with no attributes and no error.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference.blockTableRecord().openObject());
    if (!database || block.isNull())
        return;
    const OdGeMatrix3d placement = reference.blockTransform();
    for (const OdDbObjectId& id : block->entityIds()) {
        OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(id.openObject());
        // The cast is null for the block's lines, circles and other contents. Constant definitions
        // are passed over too, so a block holding one line, one constant and two ordinary
        // definitions yields two attributes.
        if (definition.isNull() || definition->isConstant())
            continue;
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        TakeText(*attribute, *definition);
        // This has to follow TakeText, which sets the position and alignment point in block
        // coordinates; in the other order it would overwrite the placed values.
        attribute->transformBy(placement);
        database->addOdDbObject(attribute, reference.objectId());
        reference.appendAttribute(attribute);
    }
}

const OxMembers& OxAttributeDefinitionMembers()
{
    // The list is built at the first call and shared from then on. The lambdas capture nothing
    // outside their own arguments, so one list serves every attribute definition.
    static const OxMembers members{
        {"TagString", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbAttributeDefinition>(
                 self, [&](OdDbAttributeDefinition& e) { call.ReturnText(e.tag().toQString()); });
         }},
        {"PromptString", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbAttributeDefinition>(
                 self, [&](OdDbAttributeDefinition& e) { call.ReturnText(e.prompt().toQString()); });
         }},
        // The attribute flags: 1 invisible, 2 constant, 4 verify, 8 preset.
        {"Mode", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbAttributeDefinition>(self,
                                                    [&](OdDbAttributeDefinition& e) { call.ReturnInt32(e.flags()); });
         }},
    };
    return members;
}
