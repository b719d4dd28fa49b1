// The automation classes of the database objects, and which one an object gets.
#include "platform/dbautomation/OdOxAttributes.h"
#include "platform/dbautomation/OdOxCollectionMembers.h"
#include "platform/dbautomation/OdOxEntityMembers.h"
#include "platform/dbautomation/OdOxObjectClass.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/dbautomation/OdOxPlotConfigurations.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbAttributeDefinition.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbGroup.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbText.h"

namespace {

// Defines a function that builds its class at the first call and returns the same object from then
// on, so class addresses can be kept and compared. Building it late also means that the member
// lists, which come from functions in other source files, are ready when needed. The variadic tail
// is required: the preprocessor splits a braced list at its commas, and __VA_ARGS__ puts it
// together again.
#define OX_CLASS(FUNCTION, NAME, IID_TEXT, ...)                                                                        \
    const OxClass& FUNCTION()                                                                                          \
    {                                                                                                                  \
        static const OxClass made(NAME, GUID::Parse(IID_TEXT), __VA_ARGS__);                                           \
        return made;                                                                                                   \
    }

// Each class joins member lists from the general to the particular. A class with
// OxCollectionMembers also names an element kind, which steers Item's lookup by name and has to
// suit the object: TableRecords for a symbol table, DictionaryEntries for a dictionary. The final
// true is given to the entity classes alone. ObjectClass and RecordClass share a name and IID and
// differ only in the named members. The IID of IAcadLayout is repeated in OdOxClassInterfaces.cpp,
// so the two must change together.
OX_CLASS(ObjectClass, "IAcadObject", "{2A3D5C61-8E47-4B19-A0F2-6C5D7E3B9A14}", {&OxObjectMembers()})
OX_CLASS(RecordClass, "IAcadObject", "{2A3D5C61-8E47-4B19-A0F2-6C5D7E3B9A14}", {&OxObjectMembers(), &OxNamedMembers()})
OX_CLASS(LayoutClass, "IAcadLayout", "{B5B54B3E-476B-4B6A-9795-5A774881B1E6}",
         {&OxObjectMembers(), &OxNamedMembers(), &OxLayoutMembers(), &OxPlotConfigurationMembers()})
OX_CLASS(PlotConfigurationClass, "IAcadPlotConfiguration", "{7A3F0C92-5B1E-4D68-8E27-C4B9A61D30F5}",
         {&OxObjectMembers(), &OxNamedMembers(), &OxPlotConfigurationMembers()})
// The named page setups of the drawing.
OX_CLASS(PlotConfigurationsClass, "IAcadPlotConfigurations", "{B1E7F4A2-0C39-4D58-A6B2-7E5C9D3F1A80}",
         {&OxObjectMembers(), &OxCollectionMembers(), &OxPlotConfigurationsAddMembers()}, OxElements::DictionaryEntries)
OX_CLASS(TableClass, "IAcadTable", "{61C2A8B4-0E27-4F31-9D58-7B3E6C1A90D2}",
         {&OxObjectMembers(), &OxCollectionMembers(), &OxTableAddMembers()}, OxElements::TableRecords)
OX_CLASS(BlocksClass, "IAcadBlocks", "{4D0E9B72-6A13-4C85-B2F7-1E8A3C5D6F09}",
         {&OxObjectMembers(), &OxCollectionMembers(), &OxBlocksAddMembers()}, OxElements::TableRecords)
OX_CLASS(UcsTableClass, "IAcadUCSs", "{8B61F0D3-2C74-4E9A-A513-6D0F7B2E4C18}",
         {&OxObjectMembers(), &OxCollectionMembers(), &OxUcsAddMembers()}, OxElements::TableRecords)
OX_CLASS(BlockClass, "IAcadBlock", "{C3F7A152-94B8-4D2E-8A61-5E0B7D9C3F24}",
         {&OxObjectMembers(), &OxNamedMembers(), &OxCollectionMembers(), &OxBlockAddMembers()},
         OxElements::BlockEntities)
OX_CLASS(DictionaryClass, "IAcadDictionary", "{0F5B3E81-7D26-4A9C-B4E3-9C2D8A1F6B57}",
         {&OxObjectMembers(), &OxNamedMembers(), &OxCollectionMembers()}, OxElements::DictionaryEntries)
OX_CLASS(DictionariesClass, "IAcadDictionaries", "{5E92C7A0-3B18-4F6D-9E24-A7C1B0D83F65}",
         {&OxObjectMembers(), &OxCollectionMembers(), &OxDictionariesAddMembers()}, OxElements::DictionaryEntries)
OX_CLASS(GroupsClass, "IAcadGroups", "{A7D4E016-5C93-4B2F-8D71-3F6E9A0B2C48}",
         {&OxObjectMembers(), &OxCollectionMembers(), &OxGroupsAddMembers()}, OxElements::DictionaryEntries)
OX_CLASS(GroupClass, "IAcadGroup", "{E2B85F39-1A47-4D6C-9B03-8C5F2E7A1D96}",
         {&OxObjectMembers(), &OxNamedMembers(), &OxCollectionMembers()}, OxElements::GroupEntities)
OX_CLASS(LayoutsClass, "IAcadLayouts", "{93F1C6B8-4E05-4A7D-B628-0D9E3F5A7C21}",
         {&OxObjectMembers(), &OxCollectionMembers(), &OxLayoutsAddMembers()}, OxElements::Layouts)
OX_CLASS(EntityClass, "IAcadEntity", "{FFE64704-CEBD-4C88-A867-E7C821AFE488}", {&OxObjectMembers(), &OxEntityMembers()},
         OxElements::None, true)
OX_CLASS(LineClass, "IAcadLine", "{6C1E8A47-B2D9-4F53-A0E6-2B7D5C9F1E38}",
         {&OxObjectMembers(), &OxEntityMembers(), &OxLineMembers()}, OxElements::None, true)
OX_CLASS(CircleClass, "IAcadCircle", "{1B9D4F62-E873-4A15-96C0-7F2A8E3D5B04}",
         {&OxObjectMembers(), &OxEntityMembers(), &OxCircleMembers()}, OxElements::None, true)
OX_CLASS(ArcClass, "IAcadArc", "{D84A2C93-6F1E-4B07-B5D8-3E9C0A6F2B71}",
         {&OxObjectMembers(), &OxEntityMembers(), &OxCircleMembers(), &OxArcMembers()}, OxElements::None, true)
OX_CLASS(TextClass, "IAcadText", "{37E6B0D5-9A24-4C8F-8E12-5B4D7F0A3C69}",
         {&OxObjectMembers(), &OxEntityMembers(), &OxTextMembers()}, OxElements::None, true)
OX_CLASS(AttributeClass, "IAcadAttributeReference", "{F5A0C3E7-2D86-4B91-A7F4-0C3E6B9D2A58}",
         {&OxObjectMembers(), &OxEntityMembers(), &OxTextMembers(), &OxAttributeMembers()}, OxElements::None, true)
OX_CLASS(AttributeDefinitionClass, "IAcadAttribute", "{6E2B9D47-3C81-4A05-B9F6-D07A15C8E263}",
         {&OxObjectMembers(), &OxEntityMembers(), &OxTextMembers(), &OxAttributeDefinitionMembers()}, OxElements::None,
         true)
OX_CLASS(PolylineClass, "IAcadLWPolyline", "{829F5D14-C0B6-4E3A-9F57-D1A6E8B4C073}",
         {&OxObjectMembers(), &OxEntityMembers(), &OxPolylineMembers()}, OxElements::None, true)
OX_CLASS(BlockReferenceClass, "IAcadBlockReference", "{4AC7E2F8-58B1-4D36-8C90-E6F3A1B5D927}",
         {&OxObjectMembers(), &OxEntityMembers(), &OxBlockReferenceMembers()}, OxElements::None, true)

// The collection class of one of the drawing's own dictionaries, or null.
const OxClass* DrawingDictionaryClass(const OdDbObjectId& id, OdDbDatabase* database)
{
    // These dictionaries are told apart by id, because a cast would only say that each is a
    // dictionary.
    if (id == database->getNamedObjectsDictionaryId())
        return &DictionariesClass();
    // False asks for the id without creating a missing dictionary, so that looking up an object's
    // class does not alter the drawing.
    if (id == database->getGroupDictionaryId(false))
        return &GroupsClass();
    if (id == database->getLayoutDictionaryId(false))
        return &LayoutsClass();
    if (id == database->getPlotSettingsDictionaryId(false))
        return &PlotConfigurationsClass();
    // Null means an ordinary dictionary, for which OxClassOf falls back to DictionaryClass.
    return nullptr;
}

} // namespace

// Picks the class by casts, and the first that fits wins, so each derived type has to be tested
// before its base. The result is never null: an object that fits nothing gets the plain object
// class.
const OxClass* OxClassOf(const OdDbObject* object)
{
    if (OdDbEntity::cast(object).get()) {
        // Most derived first: an attribute is a text, an arc a circle.
        if (OdDbAttribute::cast(object).get())
            return &AttributeClass();
        // This must precede the text test. A definition taken for a plain text would lose
        // TagString, PromptString and Mode.
        if (OdDbAttributeDefinition::cast(object).get())
            return &AttributeDefinitionClass();
        if (OdDbText::cast(object).get())
            return &TextClass();
        if (OdDbArc::cast(object).get())
            return &ArcClass();
        if (OdDbCircle::cast(object).get())
            return &CircleClass();
        if (OdDbLine::cast(object).get())
            return &LineClass();
        if (OdDbPolyline::cast(object).get())
            return &PolylineClass();
        if (OdDbBlockReference::cast(object).get())
            return &BlockReferenceClass();
        // An entity without a class of its own still gets the members common to all entities, and
        // does not go on to the tests below.
        return &EntityClass();
    }
    // A block record is a symbol table record as well, but it has to answer as a collection of its
    // entities, so it is tested well before RecordClass.
    if (OdDbBlockTableRecord::cast(object).get())
        return &BlockClass();
    // The block and coordinate system tables come before the general table because their Add
    // differs: it takes two and four arguments, where TableClass takes only a name.
    if (OdDbBlockTable::cast(object).get())
        return &BlocksClass();
    if (OdDbUCSTable::cast(object).get())
        return &UcsTableClass();
    if (OdDbSymbolTable::cast(object).get())
        return &TableClass();
    // Layers, linetypes, text styles and the other records share this class, which adds the named
    // members to those of any object.
    if (OdDbSymbolTableRecord::cast(object).get())
        return &RecordClass();
    // A layout is also a plot settings object. Tested after OdDbPlotSettings it would appear as a
    // page setup, without its layout members.
    if (OdDbLayout::cast(object).get())
        return &LayoutClass();
    if (OdDbPlotSettings::cast(object).get())
        return &PlotConfigurationClass();
    if (OdDbGroup::cast(object).get())
        return &GroupClass();
    if (OdDbDictionary::cast(object).get()) {
        // The drawing's own dictionaries get collection classes with a fitting Add; any other
        // dictionary gets DictionaryClass, whose lists include no Add.
        const OxClass* own = DrawingDictionaryClass(object->objectId(), object->database());
        return own ? own : &DictionaryClass();
    }
    return &ObjectClass();
}
