// The drawing's section objects: this program makes none, but a drawing from
// another program may hold them; they are kept as they were filed and listed
// here, and a new section's name is chosen among theirs.
#include "platform/dbautomation/OdOxDatabaseChildren.h"
#include "platform/dbautomation/OdOxObjectClass.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbProxyObject.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

namespace {

// The section objects of every block, in the order of the blocks.
std::vector<OdDbObjectId> SectionsOf(OdDbDatabase& database)
{
    std::vector<OdDbObjectId> sections;
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(database.getBlockTableId().openObject());
    if (blocks.isNull())
        return sections;
    for (const OdDbObjectId& blockId : blocks->recordIds()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
        if (block.isNull() || blockId.isErased())
            continue;
        for (const OdDbObjectId& id : block->entityIds()) {
            OdSmartPtr<OdDbProxyEntity> proxy = OdDbProxyEntity::cast(id.openObject());
            if (!proxy.isNull() && !id.isErased() && proxy->dxfName().iCompare(OdString(u"SECTIONOBJECT")) == 0)
                sections.push_back(id);
        }
    }
    return sections;
}

// A section's name as filed (group 1).
QString NameOf(const OdDbObjectId& id)
{
    OdSmartPtr<OdDbProxyEntity> proxy = OdDbProxyEntity::cast(id.openObject());
    if (!proxy.isNull())
        for (const DxfItem& item : proxy->keptGroups())
            if (item.code == 1)
                return item.text.toQString();
    return QString();
}

bool NameTaken(OdDbDatabase& database, const QString& name)
{
    for (const OdDbObjectId& id : SectionsOf(database))
        if (NameOf(id).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

const OxBoundInterface& OxSectionManagerInterface()
{
    static const OxBoundInterface made(
        "IAcadSectionManager", GUID::Parse("{5F91D2B7-6C40-4E83-A1D5-98E3B7C2064A}"),
        {
            OxBoundApplicationMember(),
            {"Count", DISPATCH_PROPERTYGET, 0,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 call.ReturnInt32(int32_t(SectionsOf(database).size()));
                 return S_OK;
             }},
            // A position from 0 or a section's name.
            {"Item", DISPATCH_METHOD, 1,
             [](OxBound& self, OdDbDatabase& database, DispatchCall& call) {
                 const std::vector<OdDbObjectId> sections = SectionsOf(database);
                 const VARIANT& index = call.Arg(0);
                 if (index.vt == VT_BSTR) {
                     const QString name = QStringFromBSTR(index.bstrVal);
                     for (const OdDbObjectId& id : sections)
                         if (NameOf(id).compare(name, Qt::CaseInsensitive) == 0)
                             return OxReturnObject(call, id, self.Application());
                     return E_INVALIDARG;
                 }
                 int32_t position = -1;
                 if (index.vt == VT_DISPATCH || index.vt == VT_ERROR || FAILED(call.Int32(0, &position)) ||
                     position < 0 || size_t(position) >= sections.size())
                     return E_INVALIDARG;
                 return OxReturnObject(call, sections[size_t(position)], self.Application());
             }},
            {"_NewEnum", DISPATCH_PROPERTYGET, 0,
             [](OxBound& self, OdDbDatabase& database, DispatchCall& call) {
                 return call.ReturnEnumeration(OxPointers(OxMakeObjects(SectionsOf(database), self.Application())));
             }},
            // No section is live in this program: the result is no object.
            {"GetLiveSection", DISPATCH_METHOD, 0,
             [](OxBound&, OdDbDatabase&, DispatchCall& call) {
                 call.ReturnObject(nullptr);
                 return S_OK;
             }},
            // The base name when no section has it, else the base with the
            // first free number in brackets.
            {"GetUniqueSectionName", DISPATCH_METHOD, 1,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 if (call.Arg(0).vt != VT_BSTR)
                     return E_INVALIDARG;
                 QString base = QStringFromBSTR(call.Arg(0).bstrVal).trimmed();
                 if (base.isEmpty())
                     base = QStringLiteral("Section Plane");
                 QString name = base;
                 for (int number = 1; NameTaken(database, name); ++number)
                     name = QStringLiteral("%1(%2)").arg(base).arg(number);
                 call.ReturnText(name);
                 return S_OK;
             }},
        });
    return made;
}
