// The members of the collections: Count, Item, _NewEnum, and Add for the
// records the drawing model can make.
#include "platform/dbautomation/OdOxCollectionMembers.h"

#include "platform/dbautomation/OdOxEdits.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/dbautomation/OdOxVariants.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbGroup.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLayoutManager.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrUtils.h"

namespace {

// The element a name picks, for the collections that know their elements by name.
OdDbObjectId ElementNamed(OxObject& self, const QString& name)
{
    // A null id means that nothing has the name. Item turns that into an error, while NewName
    // takes it as leave to use the name.
    OdDbObjectPtr object = self.Open();
    const OdString key(name);
    switch (self.Class().Elements()) {
    case OxElements::TableRecords:
        if (auto table = OdDbSymbolTable::cast(object.get()); !table.isNull())
            return table->getAt(key);
        break;
    case OxElements::DictionaryEntries:
        if (auto dictionary = OdDbDictionary::cast(object.get()); !dictionary.isNull()) {
            const OdDbObjectId id = dictionary->getAt(key);
            // An erased entry counts as absent, so its name can be given out again.
            return id.isErased() ? OdDbObjectId() : id;
        }
        break;
    case OxElements::Layouts:
        // Layouts are looked up through the database, not through the object opened above.
        return self.Database()->findLayoutNamed(key);
    // The entities of blocks and groups have no names, so a text index finds nothing there and
    // only positions work.
    default:
        break;
    }
    return OdDbObjectId();
}

// Item(Index): a position from 0, or a name where the collection has names.
HRESULT Item(OxObject& self, DispatchCall& call)
{
    const VARIANT& index = call.Arg(0);
    OdDbObjectId id;
    if (index.vt == VT_BSTR) {
        id = ElementNamed(self, QStringFromBSTR(index.bstrVal));
    } else {
        // Objects, errors and empty values are refused before the conversion to a number. VT_ERROR
        // is how automation clients pass an omitted argument, and an empty value could otherwise
        // convert to 0 and pick the first element.
        if (index.vt == VT_DISPATCH || index.vt == VT_UNKNOWN || index.vt == VT_ERROR || index.vt == VT_EMPTY)
            return E_INVALIDARG;
        int32_t position = 0;
        if (const HRESULT hr = call.Int32(0, &position); FAILED(hr))
            return hr;
        const std::vector<OdDbObjectId>& elements = self.Elements();
        // With three elements the positions 0 to 2 are good; -1 and 3 leave the id null and are
        // refused below.
        if (position >= 0 && size_t(position) < elements.size())
            id = elements[size_t(position)];
    }
    // Unknown names, positions out of range and erased elements all end in the same error.
    if (id.isNull() || id.isErased())
        return E_INVALIDARG;
    return OxReturnObject(call, id, self.ApplicationObject());
}

HRESULT NewEnum(OxObject& self, DispatchCall& call)
{
    // The objects are made for all elements at the time of the call, so a record added during a
    // client's loop does not join that loop.
    return call.ReturnEnumeration(OxPointers(OxMakeObjects(self.Elements(), self.ApplicationObject())));
}

// A new name for a record: a text the drawing format allows as a name (the
// add-on interface checks its names the same way) that no live record of the
// collection has.
HRESULT NewName(OxObject& self, DispatchCall& call, size_t index, QString* name)
{
    // A number is not converted to text: only a string can be a name.
    if (call.Arg(index).vt != VT_BSTR)
        return E_INVALIDARG;
    *name = QStringFromBSTR(call.Arg(index).bstrVal).trimmed();
    // Trimming comes first, so " Walls " is checked, compared and stored as "Walls".
    if (!CZrUtils::IsValidBlockName(*name))
        return E_INVALIDARG;
    // This relies on ElementNamed knowing the collection's element kind; for a kind without names,
    // every name would look free.
    return ElementNamed(self, *name).isNull() ? S_OK : E_INVALIDARG;
}

// Makes an empty record of the type the table holds, not yet in any drawing. The result is null
// for a table not listed, such as those of blocks and coordinate systems, which have their own
// Add.
OdDbSymbolTableRecordPtr NewRecordFor(const OdDbObject* table)
{
    if (OdDbLayerTable::cast(table).get())
        return OdDbLayerTableRecord::createObject();
    if (OdDbLinetypeTable::cast(table).get())
        return OdDbLinetypeTableRecord::createObject();
    if (OdDbTextStyleTable::cast(table).get())
        return OdDbTextStyleTableRecord::createObject();
    if (OdDbDimStyleTable::cast(table).get())
        return OdDbDimStyleTableRecord::createObject();
    if (OdDbViewTable::cast(table).get())
        return OdDbViewTableRecord::createObject();
    if (OdDbViewportTable::cast(table).get())
        return OdDbViewportTableRecord::createObject();
    if (OdDbRegAppTable::cast(table).get())
        return OdDbRegAppTableRecord::createObject();
    return OdDbSymbolTableRecordPtr();
}

// Makes the record resident in this collection's table and hands it back.
HRESULT AddRecord(OxObject& self, DispatchCall& call, OdDbSymbolTableRecord* record)
{
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(OxOpenForChange(self.Id()));
    if (table.isNull())
        return E_FAIL;
    const OdDbObjectId id = table->add(record);
    // The table is let go before the new record is wrapped, so it is no longer open for writing
    // when OxReturnObject runs.
    table.release();
    return OxReturnObject(call, id, self.ApplicationObject());
}

HRESULT AddNamedRecord(OxObject& self, DispatchCall& call)
{
    QString name;
    if (const HRESULT hr = NewName(self, call, 0, &name); FAILED(hr))
        return hr;
    // The opened table is a temporary that lasts until the end of this statement, which is long
    // enough for NewRecordFor to examine it through the bare pointer.
    OdDbSymbolTableRecordPtr record = NewRecordFor(self.Open().get());
    if (record.isNull())
        return E_FAIL;
    // The name is set before the record enters the table, where it is looked up by that name.
    record->setName(OdString(name));
    return AddRecord(self, call, record.get());
}

HRESULT AddBlock(OxObject& self, DispatchCall& call)
{
    OdGePoint3d origin;
    if (FAILED(OxPointArgument(call, 0, &origin)))
        return E_INVALIDARG;
    QString name;
    if (const HRESULT hr = NewName(self, call, 1, &name); FAILED(hr))
        return hr;
    // NewName has already trimmed the name, so leading spaces cannot hide the asterisk: " *A" is
    // refused as well.
    if (name.startsWith(QLatin1Char('*')))
        return E_INVALIDARG; // anonymous and layout blocks are the program's own
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(name));
    block->setOrigin(origin);
    return AddRecord(self, call, block.get());
}

HRESULT AddUcs(OxObject& self, DispatchCall& call)
{
    OdGePoint3d origin, xPoint, yPoint;
    if (FAILED(OxPointArgument(call, 0, &origin)) || FAILED(OxPointArgument(call, 1, &xPoint)) ||
        FAILED(OxPointArgument(call, 2, &yPoint)))
        return E_INVALIDARG;
    QString name;
    if (const HRESULT hr = NewName(self, call, 3, &name); FAILED(hr))
        return hr;
    // The third point only has to fix the plane and the side of the y axis, as its part along x is
    // taken out. With origin (0,0,0) and points (2,0,0) and (3,4,0), x is (1,0,0) and y is (3,4,0)
    // less 3 times x, that is (0,4,0), stored as (0,1,0).
    const OdGeVector3d xAxis = (xPoint - origin).normal();
    OdGeVector3d yAxis = yPoint - origin;
    yAxis = (yAxis - xAxis * yAxis.dotProduct(xAxis));
    // A third point on the x line leaves nothing of y: (5,0,0) less 5 times (1,0,0) is zero. The
    // test must come before y is normalized, which would hide how short it was.
    if (xAxis.length() < 1e-12 || yAxis.length() < 1e-12)
        return E_INVALIDARG; // the three points do not span a plane
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::createObject();
    ucs->setName(OdString(name));
    ucs->setOrigin(origin);
    ucs->setXAxis(xAxis);
    ucs->setYAxis(yAxis.normal());
    return AddRecord(self, call, ucs.get());
}

// Enters a new object under a name of this collection's dictionary.
HRESULT AddEntry(OxObject& self, DispatchCall& call, OdDbObject* object)
{
    // The name is settled before the dictionary is opened for change, so a refused name leaves the
    // drawing untouched.
    QString name;
    if (const HRESULT hr = NewName(self, call, 0, &name); FAILED(hr))
        return hr;
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(OxOpenForChange(self.Id()));
    if (dictionary.isNull())
        return E_FAIL;
    // An entry of the same name would be replaced by setAt; the check in NewName is what prevents
    // that.
    const OdDbObjectId id = dictionary->setAt(OdString(name), object);
    dictionary.release();
    return OxReturnObject(call, id, self.ApplicationObject());
}

HRESULT AddLayout(OxObject& self, DispatchCall& call)
{
    QString name;
    if (const HRESULT hr = NewName(self, call, 0, &name); FAILED(hr))
        return hr;
    OdDbDatabase* database = self.Database();
    OdDbLayoutManager* layouts = database->appServices() ? database->appServices()->layoutManager() : nullptr;
    if (!layouts)
        return E_FAIL;
    // The layout manager creates the layout itself and nothing is opened here with
    // OxOpenForChange, so the change is begun explicitly. It comes after the checks, so a refused
    // call begins none.
    OxBeginChange(database);
    OdDbObjectId id;
    if (layouts->createLayout(OdString(name), id, nullptr, database) != eOk)
        return E_FAIL;
    return OxReturnObject(call, id, self.ApplicationObject());
}

} // namespace

const OxMembers& OxCollectionMembers()
{
    static const OxMembers members{
        {"Item", kOxMethod, 1, &Item},
        {"_NewEnum", kOxGet, 0, &NewEnum},
        {"Count", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             // Counts the same list that Item indexes, so the valid positions run from 0 to Count
             // - 1.
             call.ReturnInt32(int32_t(self.Elements().size()));
             return S_OK;
         }},
    };
    return members;
}

const OxMembers& OxTableAddMembers()
{
    static const OxMembers members{{"Add", kOxMethod, 1, &AddNamedRecord}};
    return members;
}

const OxMembers& OxBlocksAddMembers()
{
    // The two arguments are the origin and then the name, in the order AddBlock reads them.
    static const OxMembers members{{"Add", kOxMethod, 2, &AddBlock}};
    return members;
}

const OxMembers& OxUcsAddMembers()
{
    // Four arguments: origin, a point on the x axis, a point on the y side, and the name last.
    static const OxMembers members{{"Add", kOxMethod, 4, &AddUcs}};
    return members;
}

const OxMembers& OxDictionariesAddMembers()
{
    static const OxMembers members{{"Add", kOxMethod, 1, [](OxObject& self, DispatchCall& call) {
                                        // The smart pointer keeps the new dictionary alive through
                                        // AddEntry; if the name is refused, the object goes away
                                        // with it and never enters the drawing.
                                        OdDbDictionaryPtr made = OdDbDictionary::createObject();
                                        return AddEntry(self, call, made.get());
                                    }}};
    return members;
}

const OxMembers& OxGroupsAddMembers()
{
    static const OxMembers members{{"Add", kOxMethod, 1, [](OxObject& self, DispatchCall& call) {
                                        OdDbGroupPtr made = OdDbGroup::createObject();
                                        return AddEntry(self, call, made.get());
                                    }}};
    return members;
}

const OxMembers& OxLayoutsAddMembers()
{
    static const OxMembers members{{"Add", kOxMethod, 1, &AddLayout}};
    return members;
}
