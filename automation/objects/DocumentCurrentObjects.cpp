#include "automation/objects/DocumentCurrentObjects.h"

#include "automation/objects/ApplicationViewMembers.h"
#include "automation/objects/AutomationApplication.h"
#include "automation/objects/AutomationIds.h"
#include "automation/objects/ClientChangeStep.h"
#include "automation/objects/CZrAcadApplication.h"
#include "automation/objects/CZrAcadDocument.h"
#include "platform/dbautomation/OdOxClassInterfaces.h"
#include "platform/dbautomation/OdOxLinkManager.h"
#include "platform/dbautomation/OdOxObjectId.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLayoutManager.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/render/CZrView.h"

OdDbLayoutPtr DrawingCurrentLayout(OdDbDatabase* database, OdDb::OpenMode mode)
{
    if (!database)
        return OdDbLayoutPtr();
    const OdDbObjectId spaceId =
        database->getTILEMODE() != 0 ? database->getModelSpaceId() : database->getPaperSpaceId();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
    return space.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(space->getLayoutId().openObject(mode));
}

OdDbObjectId ActiveViewportOfLayout(OdDbDatabase* database, const OdDbLayout* layout)
{
    if (!database || !layout)
        return OdDbObjectId();
    // Model space's viewports are the viewport table's records; the one shown is "*ACTIVE".
    if (layout->getBlockTableRecordId() == database->getModelSpaceId())
        return database->activeViewportId();
    return layout->activeViewportId();
}

namespace {

OdDbDatabase* CurrentObjectsDrawing(CZrAcadDocument& self)
{
    return self.GetDocument() ? dynamic_cast<OdDbDatabase*>(self.GetDocument()->GetZrDatabase().get()) : nullptr;
}

// The drawing a member that is given an object works on, and the object;
// E_FAIL without a drawing.
HRESULT DrawingAndGivenObject(CZrAcadDocument& self, DispatchCall& call, OdDbDatabase*& database, IDispatch*& given)
{
    database = CurrentObjectsDrawing(self);
    if (!database)
        return E_FAIL;
    return call.Object(0, &given);
}

// The automation object of an id, asked for `iid`; one reference for the caller.
HRESULT CurrentObjectOf(const OdDbObjectId& id, const IID& iid, IDispatch** object)
{
    *object = nullptr;
    CComPtr<IDispatch> application;
    application.Attach(GetZrAcadApplicationDispatch());
    CComPtr<IUnknown> made;
    made.Attach(OdOxGetIUnknownOfObject(id, application));
    if (!made)
        return E_FAIL; // an id that names no object the drawing can open
    return made->QueryInterface(iid, reinterpret_cast<void**>(object));
}

// The id an object handed in stands for, read from its ObjectID property. An
// object of another drawing is refused: its id would name nothing here.
HRESULT IdOfObjectArgument(IDispatch* given, OdDbDatabase* database, OdDbObjectId* id)
{
    if (!given)
        return E_INVALIDARG;
    CComPtr<IDispatch> object;
    if (const HRESULT hr = given->QueryInterface(IID_IAcadObject, reinterpret_cast<void**>(&object)); FAILED(hr))
        return hr;
    const char16_t* names[] = {u"ObjectID"};
    DISPID member = DISPID_UNKNOWN;
    if (const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member); FAILED(hr))
        return hr;
    DISPPARAMS none{};
    CComVariant number;
    if (const HRESULT hr = object->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &number,
                                          nullptr, nullptr);
        FAILED(hr))
        return hr;
    if (const HRESULT hr = VariantChangeType(&number, &number, 0, VT_I4); FAILED(hr))
        return hr;
    *id = OdOxGetOleLinkManager()->IdOfNumber(number.lVal);
    return !id->isNull() && id->database() == database && !id->isErased() ? S_OK : E_INVALIDARG;
}

// The id of a viewport object handed in, through the object-id interface.
HRESULT IdOfViewportArgument(IDispatch* given, OdDbDatabase* database, OdDbObjectId* id)
{
    if (!given)
        return E_INVALIDARG;
    if (const HRESULT hr = OdOxObjectIdOf(given, id); FAILED(hr))
        return hr;
    return id->database() == database && !id->isErased() ? S_OK : E_INVALIDARG;
}

template <class Record>
bool IsA(const OdDbObjectId& id)
{
    return !Record::cast(id.openObject().get()).isNull();
}

// One current-object property: the interface its object answers, where the id
// is read and how it is stored. A store of an id of the wrong kind is the
// drawing platform's not-that-kind-of-class error (E_FAIL), never a stored id.
struct CurrentObjectProperty
{
    const char* name;
    const IID* iid;
    OdDbObjectId (*read)(OdDbDatabase* database);
    HRESULT (*write)(OdDbDatabase* database, const OdDbObjectId& id);
};

// The store of a record kind the drawing keeps one current of, through the
// drawing's own setter.
template <class Record, auto store>
HRESULT StoreCurrent(OdDbDatabase* database, const OdDbObjectId& id)
{
    if (!IsA<Record>(id))
        return E_FAIL;
    (database->*store)(id);
    return S_OK;
}

const CurrentObjectProperty kCurrentObjectProperties[] = {
    // The program's own layer setter: a frozen layer is refused on the command line.
    {"ActiveLayer", &IID_IAcadLayer, [](OdDbDatabase* db) { return db->getCLAYER(); },
     &StoreCurrent<OdDbLayerTableRecord, &OdDbDatabase::setCLAYER>},
    {"ActiveLinetype", &IID_IAcadLineType, [](OdDbDatabase* db) { return db->getCELTYPE(); },
     &StoreCurrent<OdDbLinetypeTableRecord, &OdDbDatabase::setCELTYPE>},
    {"ActiveDimStyle", &IID_IAcadDimStyle, [](OdDbDatabase* db) { return db->getDIMSTYLE(); },
     &StoreCurrent<OdDbDimStyleTableRecord, &OdDbDatabase::setDIMSTYLE>},
    {"ActiveTextStyle", &IID_IAcadTextStyle,
     [](OdDbDatabase* db) {
         // A drawing without a current style gets its standard one.
         if (db->getTEXTSTYLE().isNull())
             db->setTEXTSTYLE(db->getTextStyleStandardId());
         return db->getTEXTSTYLE();
     },
     &StoreCurrent<OdDbTextStyleTableRecord, &OdDbDatabase::setTEXTSTYLE>},
    {"ActiveUCS", &IID_IAcadUCS, [](OdDbDatabase* db) { return db->getUCSNAME(); },
     [](OdDbDatabase* db, const OdDbObjectId& id) {
         if (!IsA<OdDbUCSTableRecord>(id))
             return E_FAIL;
         return db->setCurrentUCS(id) == eOk ? S_OK : E_FAIL;
     }},
    {"ActiveLayout", &IID_IAcadLayout, [](OdDbDatabase* db) { return db->currentLayoutId(); },
     [](OdDbDatabase* db, const OdDbObjectId& id) {
         if (!IsA<OdDbLayout>(id))
             return E_FAIL;
         // Through the layout manager, as every switch goes: the drawing's
         // document hears it, drops what was picked on the layout it leaves and
         // redraws.
         OdDbHostAppServices* services = db->appServices();
         OdDbLayoutManager* layouts = services ? services->layoutManager() : nullptr;
         if (!layouts)
             return db->setCurrentLayout(id) ? S_OK : E_FAIL;
         return layouts->setCurrentLayoutId(id) == eOk ? S_OK : E_FAIL;
     }},
};

template <size_t Row>
HRESULT GetCurrentObject(CZrAcadDocument& self, DispatchCall& call)
{
    OdDbDatabase* database = CurrentObjectsDrawing(self);
    if (!database)
        return E_FAIL;
    const CurrentObjectProperty& property = kCurrentObjectProperties[Row];
    return RunMember([&] {
        CComPtr<IDispatch> object;
        const OdDbObjectId id = property.read(database);
        // No current UCS means the world system: no object.
        const HRESULT hr =
            id.isNull() && property.iid == &IID_IAcadUCS ? S_OK : CurrentObjectOf(id, *property.iid, &object);
        if (SUCCEEDED(hr))
            call.ReturnObject(object);
        return hr;
    });
}

template <size_t Row>
HRESULT PutCurrentObject(CZrAcadDocument& self, DispatchCall& call)
{
    OdDbDatabase* database = nullptr;
    IDispatch* given = nullptr;
    if (const HRESULT hr = DrawingAndGivenObject(self, call, database, given); FAILED(hr))
        return hr;
    return RunMember([&] {
        OdDbObjectId id;
        if (const HRESULT hr = IdOfObjectArgument(given, database, &id); FAILED(hr))
            return hr;
        BeginClientChange(self.GetDocument(), database);
        return kCurrentObjectProperties[Row].write(database, id);
    });
}

template <size_t... Rows>
void BindCurrentObjectRows(DispatchBindings<CZrAcadDocument>& bindings, std::index_sequence<Rows...>)
{
    ((bindings.Add(QString::fromLatin1(kCurrentObjectProperties[Rows].name), DISPATCH_PROPERTYGET,
                   &GetCurrentObject<Rows>),
      bindings.Add(QString::fromLatin1(kCurrentObjectProperties[Rows].name), DISPATCH_PROPERTYPUT,
                   &PutCurrentObject<Rows>)),
     ...);
}

// The current layout's active viewport as `iid`: null (S_OK) when it has none
// or it is not of that kind.
HRESULT GetActiveViewport(CZrAcadDocument& self, DispatchCall& call, const IID& iid)
{
    OdDbDatabase* database = CurrentObjectsDrawing(self);
    if (!database)
        return E_FAIL;
    return RunMember([&] {
        OdDbLayoutPtr layout = DrawingCurrentLayout(database, OdDb::kForRead);
        CComPtr<IDispatch> object;
        if (!layout.isNull() && FAILED(CurrentObjectOf(ActiveViewportOfLayout(database, layout.get()), iid, &object)))
            object.Reset();
        call.ReturnObject(object);
        return S_OK;
    });
}

// Model space shows a viewport record by taking over its view: the record's
// centre, size and shading become the active record's, and the screen follows.
HRESULT ShowViewportRecord(CZrAcadDocument& self, OdDbDatabase* database, const OdDbObjectId& id)
{
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(id.openObject());
    if (record.isNull())
        return E_INVALIDARG;
    const OdDbObjectId activeId = database->activeViewportId();
    if (id == activeId)
        return S_OK;
    const OdDbViewParameters view = record->view();
    const std::int16_t renderMode = record->renderMode();
    OdDbViewportTableRecordPtr active = OdDbViewportTableRecord::cast(activeId.openObject(OdDb::kForWrite));
    if (active.isNull())
        return E_FAIL;
    OdDbViewParameters shown = active->view();
    shown.centerPoint = view.centerPoint;
    shown.width = view.width;
    shown.height = view.height;
    active->setView(shown);
    active->setRenderMode(renderMode);
    active.release();
    if (CZrView* screen = ActiveViewOfDocument(self.GetDocument())) {
        const OdGePoint3d centre(view.centerPoint.x, view.centerPoint.y, 0.0);
        screen->BeginViewChange();
        screen->SetView(centre + screen->GetDirection(), centre, screen->GetUpVector(), view.width, view.height, false);
        screen->EndViewChange();
    }
    return S_OK;
}

// A sheet's active viewport must be one of its own viewports: any other id
// would leave the layout pointing at something it cannot show.
HRESULT ActivateSheetViewport(OdDbLayout* layout, const OdDbObjectId& id)
{
    OdDbViewportPtr viewport = OdDbViewport::cast(id.openObject());
    if (viewport.isNull() || viewport->ownerId() != layout->getBlockTableRecordId())
        return E_INVALIDARG;
    layout->upgradeOpen();
    layout->setActiveViewportId(id);
    return S_OK;
}

HRESULT PutActiveViewport(CZrAcadDocument& self, DispatchCall& call, bool sheetViewport)
{
    OdDbDatabase* database = nullptr;
    IDispatch* given = nullptr;
    if (const HRESULT hr = DrawingAndGivenObject(self, call, database, given); FAILED(hr))
        return hr;
    if (!given)
        return E_INVALIDARG;
    return RunMember([&] {
        OdDbLayoutPtr layout = DrawingCurrentLayout(database, OdDb::kForRead);
        if (layout.isNull())
            return E_FAIL;
        OdDbObjectId id;
        if (const HRESULT hr = IdOfViewportArgument(given, database, &id); FAILED(hr))
            return hr;
        if (!sheetViewport && layout->getBlockTableRecordId() == database->getModelSpaceId())
            return ShowViewportRecord(self, database, id);
        return ActivateSheetViewport(layout.get(), id);
    });
}

} // namespace

void BindDocumentCurrentObjects(DispatchBindings<CZrAcadDocument>& bindings)
{
    using Self = CZrAcadDocument;
    BindCurrentObjectRows(bindings, std::make_index_sequence<std::size(kCurrentObjectProperties)>());
    bindings.Add(QStringLiteral("ActiveViewport"), DISPATCH_PROPERTYGET,
                 [](Self& self, DispatchCall& call) { return GetActiveViewport(self, call, IID_IAcadViewport); });
    bindings.Add(QStringLiteral("ActivePViewport"), DISPATCH_PROPERTYGET,
                 [](Self& self, DispatchCall& call) { return GetActiveViewport(self, call, IID_IAcadPViewport); });
    bindings.Add(QStringLiteral("ActiveViewport"), DISPATCH_PROPERTYPUT,
                 [](Self& self, DispatchCall& call) { return PutActiveViewport(self, call, false); });
    bindings.Add(QStringLiteral("ActivePViewport"), DISPATCH_PROPERTYPUT,
                 [](Self& self, DispatchCall& call) { return PutActiveViewport(self, call, true); });
}

void BindApplicationStatusId(DispatchBindings<CZrAcadApplication>& bindings)
{
    bindings.Add(QStringLiteral("StatusId"), DISPATCH_PROPERTYGET, [](CZrAcadApplication& self, DispatchCall& call) {
        IDispatch* given = nullptr;
        if (const HRESULT hr = call.Object(0, &given); FAILED(hr))
            return hr;
        if (!given)
            return E_INVALIDARG;
        OdDbObjectId id;
        if (const HRESULT hr = OdOxObjectIdOf(given, &id); FAILED(hr))
            return hr;
        CZrDocument* document = nullptr;
        if (const HRESULT hr = self.ActiveKernelDocument(&document); hr != S_OK)
            return FAILED(hr) ? hr : E_FAIL; // no current drawing to compare with
        auto* database = dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
        return RunMember([&] {
            OdDbLayoutPtr layout = DrawingCurrentLayout(database, OdDb::kForRead);
            call.ReturnBool(!layout.isNull() && !id.isNull() && ActiveViewportOfLayout(database, layout.get()) == id);
            return S_OK;
        });
    });
}
