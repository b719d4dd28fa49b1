// The members every database object answers, and those of named records and
// layouts.
#include "platform/dbautomation/OdOxEdits.h"
#include "platform/dbautomation/OdOxLinkManager.h"
#include "platform/dbautomation/OdOxObjectClass.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/dbautomation/OdOxProxyKinds.h"
#include "platform/drawing/OdRxClass.h"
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

// The database must not be null. Both callers get here only after Open has returned an object,
// which needs a live database.
OdDbLayoutManager* LayoutManagerOf(OdDbDatabase* database)
{
    return database->appServices() ? database->appServices()->layoutManager() : nullptr;
}

HRESULT ObjectName(OxObject& self, DispatchCall& call)
{
    OdDbObjectPtr object = self.Open();
    if (object.isNull())
        return E_FAIL;
    call.ReturnText(OxObjectName(*object));
    return S_OK;
}

// Serves both Delete and Erase. A layout is deleted by name through the layout manager; any other
// object is erased directly. OxMayDelete is asked first, while the object is open only for
// reading, so a refusal changes nothing.
HRESULT DeleteObject(OxObject& self, DispatchCall&)
{
    OdDbDatabase* database = self.Database();
    OdDbObjectPtr object = self.Open();
    if (object.isNull() || !OxMayDelete(database, object.get()))
        return E_FAIL;
    if (auto layout = OdDbLayout::cast(object.get()); !layout.isNull()) {
        OdDbLayoutManager* layouts = LayoutManagerOf(database);
        // The name is copied out now because the layout pointer is empty after the release below.
        const OdString name = layout->getLayoutName();
        // Both pointers refer to the same open object, so both must let go before the layout
        // manager works on it.
        layout.release();
        object.release();
        // The layout manager makes this change itself and OxOpenForChange is not used, so the
        // change has to be announced here.
        OxBeginChange(database);
        return layouts && layouts->deleteLayout(name, database) == eOk ? S_OK : E_FAIL;
    }
    object.release();
    OdDbObjectPtr changing = OxOpenForChange(self.Id());
    return changing->erase(true) == eOk ? S_OK : E_FAIL;
}

} // namespace

// The list is built on the first call and shared afterwards. Rows without a handler, such as
// GetXData and HasExtensionDictionary, keep their place in the table but answer E_NOTIMPL.
const OxMembers& OxObjectMembers()
{
    static const OxMembers members{
        {"Handle", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             // An erased object answers nothing, as its other members do.
             if (self.Open().isNull())
                 return E_FAIL;
             call.ReturnText(self.Id().getHandle().ascii().toQString());
             return S_OK;
         }},
        {"ObjectName", kOxGet, 0, &ObjectName},
        {"GetXData", kOxMethod, 3},
        {"SetXData", kOxMethod, 2},
        {"Delete", kOxMethod, 0, &DeleteObject},
        {"ObjectID", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             // The client gets a 32-bit number assigned by the link manager, not the id itself.
             call.ReturnInt32(OdOxGetOleLinkManager()->NumberOf(self.Id()));
             return S_OK;
         }},
        {"Application", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             // The application pointer is whatever Bind was given, and that may be null.
             if (!self.ApplicationObject())
                 return E_FAIL;
             call.ReturnObject(self.ApplicationObject());
             return S_OK;
         }},
        {"Database", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             CComPtr<IDispatch> database;
             // The call returns a reference of its own, which Attach takes over. A closed drawing
             // passes null in and gets null back, which becomes E_FAIL.
             database.Attach(OdOxDatabaseObjectOf(self.Database()));
             if (!database)
                 return E_FAIL;
             call.ReturnObject(database);
             return S_OK;
         }},
        {"HasExtensionDictionary", kOxGet, 0},
        {"GetExtensionDictionary", kOxMethod, 0},
        {"OwnerID", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             OdDbObjectPtr object = self.Open();
             if (object.isNull())
                 return E_FAIL;
             // Owners go through the same NumberOf as ObjectID, so both members draw on one
             // numbering.
             call.ReturnInt32(OdOxGetOleLinkManager()->NumberOf(object->ownerId()));
             return S_OK;
         }},
        // The drawing's automation document, as the program linked it to the
        // database; E_FAIL while it has none.
        {"Document", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             // The linked document is held as a plain pointer and not released here, unlike the
             // database object above, which arrives with a reference to give up.
             IDispatch* linked = OdOxGetOleLinkManager()->GetDocument(self.Database());
             if (!linked)
                 return E_FAIL;
             call.ReturnObject(linked);
             return S_OK;
         }},
        {"Erase", kOxMethod, 0, &DeleteObject},
    };
    return members;
}

namespace {

// Tries each kind that stores its own name, then falls back to the owner's dictionary key. The
// order matters: a layout is also a plot settings object, so testing plot settings first would
// return the page setup name instead of the layout name.
HRESULT GetName(OxObject& self, DispatchCall& call)
{
    OdDbObjectPtr object = self.Open();
    if (auto layout = OdDbLayout::cast(object.get()); !layout.isNull()) {
        call.ReturnText(layout->getLayoutName().toQString());
        return S_OK;
    }
    if (auto record = OdDbSymbolTableRecord::cast(object.get()); !record.isNull()) {
        call.ReturnText(record->getName().toQString());
        return S_OK;
    }
    if (auto settings = OdDbPlotSettings::cast(object.get()); !settings.isNull()) {
        call.ReturnText(settings->getPlotSettingsName().toQString());
        return S_OK;
    }
    if (auto group = OdDbGroup::cast(object.get()); !group.isNull()) {
        call.ReturnText(group->name().toQString());
        return S_OK;
    }
    // An entry of a dictionary is called by its key.
    if (!object.isNull()) {
        // The key is looked up by id in the owner, so this works only for objects whose owner is a
        // dictionary; others end in E_FAIL.
        OdDbDictionaryPtr owner = OdDbDictionary::cast(object->ownerId().openObject());
        if (!owner.isNull()) {
            call.ReturnText(owner->nameAt(self.Id()).toQString());
            return S_OK;
        }
    }
    return E_FAIL;
}

// A page setup is known by its name and by its key in the plot-settings
// dictionary: both change together, and a name in use is refused.
HRESULT RenamePageSetup(OxObject& self, OdDbObjectPtr& object, const OdString& name)
{
    const OdDbObjectId ownerId = object->ownerId();
    // The pointer comes in by reference so that this release closes the caller's open object. The
    // owner's id has to be read before it.
    object.release();
    OdDbDictionaryPtr owner = OdDbDictionary::cast(ownerId.openObject());
    if (owner.isNull())
        return E_FAIL;
    const OdString before = owner->nameAt(self.Id());
    // The comparison ignores case, so changing "Setup1" to "SETUP1" goes through even if has()
    // finds the setup's own entry. Any other name already in the dictionary is refused.
    if (before.iCompare(name) != 0 && owner->has(name))
        return E_INVALIDARG;
    // The read pointer is dropped before the same dictionary is opened for change.
    owner.release();
    owner = OdDbDictionary::cast(OxOpenForChange(ownerId));
    owner->setName(before, name);
    // The dictionary was opened through OxOpenForChange just above; the settings are opened
    // plainly for writing, so key and stored name change under that one announcement.
    OdDbPlotSettingsPtr settings = OdDbPlotSettings::cast(self.Id().safeOpenObject(OdDb::kForWrite));
    settings->setPlotSettingsName(name);
    return S_OK;
}

// A new name: the records the drawing model keeps by their names and the
// layout of model space keep theirs; a name in use is refused.
HRESULT PutName(OxObject& self, DispatchCall& call)
{
    QString text;
    // Only real text is taken: a number is refused before Text could convert it, and so is a name
    // of nothing but spaces.
    if (call.Arg(0).vt != VT_BSTR || FAILED(call.Text(0, &text)) || text.trimmed().isEmpty())
        return E_INVALIDARG;
    OdDbDatabase* database = self.Database();
    OdDbObjectPtr object = self.Open();
    if (object.isNull())
        return E_FAIL;
    if (auto layout = OdDbLayout::cast(object.get()); !layout.isNull()) {
        OdDbLayoutManager* layouts = LayoutManagerOf(database);
        const OdString before = layout->getLayoutName();
        // The kind of failure tells the client what was wrong: E_FAIL when this object cannot be
        // renamed, E_INVALIDARG when the name is at fault.
        if (layout->modelType() || !layouts)
            return E_FAIL;
        layout.release();
        object.release();
        OxBeginChange(database);
        return layouts->renameLayout(before, OdString(text), database) == eOk ? S_OK : E_INVALIDARG;
    }
    // Layouts must have been dealt with before this test, because they pass it too and would be
    // renamed as page setups.
    if (!OdDbPlotSettings::cast(object.get()).isNull())
        return RenamePageSetup(self, object, OdString(text));
    auto record = OdDbSymbolTableRecord::cast(object.get());
    // Groups and plain dictionary entries have a name that GetName can read, but they are not
    // symbol table records and stop here with E_FAIL.
    if (record.isNull() || !OxMayRename(database, object.get()))
        return E_FAIL;
    // Names are unique within the owning table, so the owner is asked before anything is opened
    // for change.
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object->ownerId().openObject());
    if (table.isNull() || !CZrUtils::IsValidBlockName(text.trimmed()) || table->has(OdString(text)))
        return E_INVALIDARG;
    // Both read pointers to the record are released before it is opened again for change.
    record.release();
    object.release();
    OdDbSymbolTableRecordPtr changing = OdDbSymbolTableRecord::cast(OxOpenForChange(self.Id()));
    changing->setName(OdString(text));
    return S_OK;
}

} // namespace

// The two rows have the same name and differ in kind, so OxClass gives them one dispatch id and
// keeps both handlers.
const OxMembers& OxNamedMembers()
{
    static const OxMembers members{{"Name", kOxGet, 0, &GetName}, {"Name", kOxPut, 1, &PutName}};
    return members;
}

const OxMembers& OxLayoutMembers()
{
    static const OxMembers members{
        {"Block", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             OdDbLayoutPtr layout = OdDbLayout::cast(self.Open());
             if (layout.isNull())
                 return E_FAIL;
             // The block's automation object gets the same application as the layout. A null or
             // erased block id comes back as E_INVALIDARG.
             return OxReturnObject(call, layout->getBlockTableRecordId(), self.ApplicationObject());
         }},
        {"TabOrder", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             OdDbLayoutPtr layout = OdDbLayout::cast(self.Open());
             if (layout.isNull())
                 return E_FAIL;
             // TabOrder has no put row, so clients can read the position but not set it here.
             call.ReturnInt32(layout->getTabOrder());
             return S_OK;
         }},
    };
    return members;
}
