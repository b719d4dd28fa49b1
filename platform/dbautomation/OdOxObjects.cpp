#include "platform/dbautomation/OdOxObjects.h"

#include "platform/com/DispatchImpl.h"
#include "platform/dbautomation/OdOxClassInterfaces.h"
#include "platform/dbautomation/OdOxDatabaseLookups.h"
#include "platform/dbautomation/OdOxLinkManager.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <memory>

const IID IID_IAcadObject = GUID::Parse("{2A3D5C61-8E47-4B19-A0F2-6C5D7E3B9A14}");
const IID IID_IAcadEntity = GUID::Parse("{FFE64704-CEBD-4C88-A867-E7C821AFE488}");
const IID IID_IAcadDatabase = GUID::Parse("{8F1B4E27-5C3A-4D69-B7E0-2A9C6D1F4E83}");

namespace {

constexpr uint16_t kMethod = DISPATCH_METHOD;
constexpr uint16_t kGet = DISPATCH_PROPERTYGET;
constexpr uint16_t kPut = DISPATCH_PROPERTYPUT;

struct OxRow
{
    const char* name;
    uint16_t kind;
    uint8_t params;
};

// Members numbered in order from `base`; a put shares the id of its get.
void AppendRows(std::vector<DispatchMember>& members, std::initializer_list<OxRow> rows, DISPID base)
{
    DISPID next = base + DISPID(members.size());
    for (const OxRow& row : rows) {
        DispatchMember member{QString::fromLatin1(row.name), row.kind, row.params, 0, next++};
        if (row.kind == kPut && !members.empty() && members.back().name == member.name)
            member.id = members.back().id;
        members.push_back(member);
    }
}

constexpr DISPID kObjectBase = 0x400;

std::vector<DispatchMember> ObjectRows()
{
    std::vector<DispatchMember> members;
    AppendRows(members, {{"Handle", kGet, 0}, {"ObjectName", kGet, 0}, {"GetXData", kMethod, 3},
                         {"SetXData", kMethod, 2}, {"Delete", kMethod, 0}, {"ObjectID", kGet, 0},
                         {"Application", kGet, 0}, {"Database", kGet, 0}, {"HasExtensionDictionary", kGet, 0},
                         {"GetExtensionDictionary", kMethod, 0}, {"OwnerID", kGet, 0}, {"Document", kGet, 0},
                         {"Erase", kMethod, 0}},
               kObjectBase);
    return members;
}

const DispatchInterface& ObjectTable()
{
    static const DispatchInterface table{QStringLiteral("IAcadObject"), IID_IAcadObject, ObjectRows()};
    return table;
}

const DispatchInterface& EntityTable()
{
    static const DispatchInterface table = [] {
        std::vector<DispatchMember> members = ObjectRows();
        AppendRows(members, {{"TrueColor", kGet, 0}, {"TrueColor", kPut, 1}, {"Layer", kGet, 0}, {"Layer", kPut, 1},
                             {"Linetype", kGet, 0}, {"Linetype", kPut, 1}, {"LinetypeScale", kGet, 0},
                             {"LinetypeScale", kPut, 1}, {"Visible", kGet, 0}, {"Visible", kPut, 1},
                             {"Highlight", kMethod, 1}, {"Update", kMethod, 0}, {"Copy", kMethod, 0},
                             {"Move", kMethod, 2}, {"Rotate", kMethod, 2}, {"GetBoundingBox", kMethod, 2}},
                   kObjectBase);
        return DispatchInterface{QStringLiteral("IAcadEntity"), IID_IAcadEntity, members};
    }();
    return table;
}

// A table record's members: the object's, then its name.
const DispatchInterface& RecordTable()
{
    static const DispatchInterface table = [] {
        std::vector<DispatchMember> members = ObjectRows();
        AppendRows(members, {{"Name", kGet, 0}, {"Name", kPut, 1}}, kObjectBase);
        return DispatchInterface{QStringLiteral("IAcadObject"), IID_IAcadObject, members};
    }();
    return table;
}

const DispatchInterface& DatabaseTable()
{
    static const DispatchInterface table = [] {
        std::vector<DispatchMember> members;
        AppendRows(members, {{"ModelSpace", kGet, 0}, {"PaperSpace", kGet, 0}, {"Blocks", kGet, 0},
                             {"CopyObjects", kMethod, 3}, {"Groups", kGet, 0}, {"DimStyles", kGet, 0},
                             {"Layers", kGet, 0}, {"Linetypes", kGet, 0}, {"Dictionaries", kGet, 0},
                             {"RegisteredApplications", kGet, 0}, {"TextStyles", kGet, 0},
                             {"UserCoordinateSystems", kGet, 0}, {"Views", kGet, 0}, {"Viewports", kGet, 0},
                             {"ElevationModelSpace", kGet, 0}, {"ElevationModelSpace", kPut, 1},
                             {"ElevationPaperSpace", kGet, 0}, {"ElevationPaperSpace", kPut, 1},
                             {"Limits", kGet, 0}, {"Limits", kPut, 1}, {"HandleToObject", kMethod, 1},
                             {"ObjectIdToObject", kMethod, 1}, {"Layouts", kGet, 0}, {"PlotConfigurations", kGet, 0},
                             {"Preferences", kGet, 0}, {"FileDependencies", kGet, 0}, {"SummaryInfo", kGet, 0},
                             {"SectionManager", kGet, 0}, {"Materials", kGet, 0}},
                   0x60020000);
        return DispatchInterface{QStringLiteral("IAcadDatabase"), IID_IAcadDatabase, members};
    }();
    return table;
}

enum class OxKind { Object, Entity, Record };

// What every object of a database answers, whichever table it is seen through.
class OxObjectCore : public IOdOxObjectId
{
public:
    void Bind(const OdDbObjectId& id, IDispatch* application, const IID* kind)
    {
        m_id = id;
        m_kind = kind;
        m_alive = OdOxGetOleLinkManager()->AliveToken(id.database());
        m_application = application;
    }

    HRESULT GetDatabase(OdDbDatabase** database) override
    {
        if (!database)
            return E_POINTER;
        *database = Alive() ? m_id.database() : nullptr;
        return *database ? S_OK : E_FAIL;
    }
    HRESULT GetObjectId(OdDbObjectId* id) override
    {
        if (!id)
            return E_POINTER;
        *id = Alive() ? m_id : OdDbObjectId();
        return Alive() ? S_OK : E_FAIL;
    }

    HRESULT ObjectID(int32_t* number)
    {
        if (!Alive())
            return E_FAIL;
        *number = OdOxGetOleLinkManager()->NumberOf(m_id);
        return S_OK;
    }
    HRESULT Handle(QString* text)
    {
        if (!Alive())
            return E_FAIL;
        *text = m_id.getHandle().ascii().toQString();
        return S_OK;
    }
    HRESULT ObjectName(QString* name)
    {
        OdDbObjectPtr object = Open();
        if (object.isNull())
            return E_FAIL;
        *name = object->isA()->name().toQString();
        return S_OK;
    }
    HRESULT Name(QString* name)
    {
        OdDbObjectPtr object = Open();
        if (OdDbLayoutPtr layout = OdDbLayout::cast(object.get()); !layout.isNull()) {
            *name = layout->getLayoutName().toQString();
            return S_OK;
        }
        OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object.get());
        if (record.isNull())
            return E_FAIL;
        *name = record->getName().toQString();
        return S_OK;
    }
    // The object that owns this one, as its ObjectID.
    HRESULT OwnerID(int32_t* number)
    {
        OdDbObjectPtr object = Open();
        if (object.isNull())
            return E_FAIL;
        *number = OdOxGetOleLinkManager()->NumberOf(object->ownerId());
        return S_OK;
    }
    // The drawing's automation document, as the program linked it to the
    // database (one reference for the caller); E_FAIL while it has none.
    HRESULT Document(IDispatch** document)
    {
        IDispatch* linked = Alive() ? OdOxGetOleLinkManager()->GetDocument(m_id.database()) : nullptr;
        if (!linked)
            return E_FAIL;
        return linked->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(document));
    }
    // The drawing's database object (one reference for the caller).
    HRESULT Database(IDispatch** database)
    {
        *database = Alive() ? OdOxDatabaseObjectOf(m_id.database()) : nullptr;
        return *database ? S_OK : E_FAIL;
    }
    // One reference for the caller.
    HRESULT Application(IDispatch** application)
    {
        if (!m_application)
            return E_FAIL;
        *application = m_application;
        m_application->AddRef();
        return S_OK;
    }

protected:
    ~OxObjectCore() = default;
    // The interface of the object's kind (IAcadLayer, IAcadPViewport ...), or null.
    const IID* m_kind = nullptr;

private:
    bool Alive() const { return m_alive && *m_alive; }
    OdDbObjectPtr Open() const
    {
        if (!Alive())
            return OdDbObjectPtr();
        try {
            return m_id.openObject(OdDb::kForRead, true);
        } catch (const OdError&) {
            return OdDbObjectPtr();
        }
    }

    OdDbObjectId m_id;
    std::shared_ptr<const bool> m_alive;
    CComPtr<IDispatch> m_application;
};

template <OxKind Kind>
class OxObject : public CComObjectRootEx, public IDispatchImpl<OxObject<Kind>, IDispatch>, public OxObjectCore
{
public:
    HRESULT InternalQueryInterface(const IID& iid, void** object)
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAcadObject ||
            (Kind == OxKind::Entity && iid == IID_IAcadEntity) || (m_kind && iid == *m_kind)) {
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        if (iid == IID_IOdOxObjectId) {
            *object = static_cast<IOdOxObjectId*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }

    static const DispatchBindings<OxObject>& Bindings()
    {
        using Self = OxObject;
        static const DispatchBindings<Self> bindings(Table(), {
            {{QStringLiteral("ObjectID"), kGet}, [](Self& self, DispatchCall& call) {
                 int32_t number = 0;
                 const HRESULT hr = self.ObjectID(&number);
                 if (SUCCEEDED(hr)) call.ReturnInt32(number);
                 return hr;
             }},
            {{QStringLiteral("Handle"), kGet}, [](Self& self, DispatchCall& call) {
                 QString text;
                 const HRESULT hr = self.Handle(&text);
                 if (SUCCEEDED(hr)) call.ReturnText(text);
                 return hr;
             }},
            {{QStringLiteral("ObjectName"), kGet}, [](Self& self, DispatchCall& call) {
                 QString text;
                 const HRESULT hr = self.ObjectName(&text);
                 if (SUCCEEDED(hr)) call.ReturnText(text);
                 return hr;
             }},
            {{QStringLiteral("Application"), kGet}, [](Self& self, DispatchCall& call) {
                 CComPtr<IDispatch> application;
                 const HRESULT hr = self.Application(&application);
                 if (SUCCEEDED(hr)) call.ReturnObject(application);
                 return hr;
             }},
            {{QStringLiteral("OwnerID"), kGet}, [](Self& self, DispatchCall& call) {
                 int32_t number = 0;
                 const HRESULT hr = self.OwnerID(&number);
                 if (SUCCEEDED(hr)) call.ReturnInt32(number);
                 return hr;
             }},
            {{QStringLiteral("Document"), kGet}, [](Self& self, DispatchCall& call) {
                 CComPtr<IDispatch> document;
                 const HRESULT hr = self.Document(&document);
                 if (SUCCEEDED(hr)) call.ReturnObject(document);
                 return hr;
             }},
            {{QStringLiteral("Database"), kGet}, [](Self& self, DispatchCall& call) {
                 CComPtr<IDispatch> database;
                 const HRESULT hr = self.Database(&database);
                 if (SUCCEEDED(hr)) call.ReturnObject(database);
                 return hr;
             }},
            {{QStringLiteral("Name"), kGet}, [](Self& self, DispatchCall& call) {
                 QString text;
                 const HRESULT hr = self.Name(&text);
                 if (SUCCEEDED(hr)) call.ReturnText(text);
                 return hr;
             }},
        });
        return bindings;
    }

private:
    static const DispatchInterface* Table()
    {
        switch (Kind) {
        case OxKind::Entity: return &EntityTable();
        case OxKind::Record: return &RecordTable();
        default: return &ObjectTable();
        }
    }
};

template <OxKind Kind>
IUnknown* MakeOxObject(const OdDbObjectId& id, IDispatch* application, const IID* kind)
{
    CComObject<OxObject<Kind>>* made = nullptr;
    if (FAILED(CComObject<OxObject<Kind>>::CreateInstance(&made)))
        return nullptr;
    made->Bind(id, application, kind);
    made->AddRef();
    return static_cast<IDispatch*>(made);
}

// A drawing's database object: it finds the database's objects by handle and
// by ObjectID; the collections are not served by this library, so each of
// them answers E_NOTIMPL.
class OxDatabase : public CComObjectRootEx, public IDispatchImpl<OxDatabase, IDispatch>
{
public:
    void Bind(OdDbDatabase* database)
    {
        m_database = database;
        m_alive = OdOxGetOleLinkManager()->AliveToken(database);
    }
    OdDbDatabase* Database() const { return m_alive && *m_alive ? m_database : nullptr; }

    HRESULT InternalQueryInterface(const IID& iid, void** object)
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAcadDatabase) {
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    static const DispatchBindings<OxDatabase>& Bindings()
    {
        static const DispatchBindings<OxDatabase> bindings(&DatabaseTable(), {
            {{QStringLiteral("HandleToObject"), kMethod}, [](OxDatabase& self, DispatchCall& call) {
                 QString handle;
                 if (const HRESULT hr = call.Text(0, &handle); FAILED(hr))
                     return hr;
                 CComPtr<IDispatch> object;
                 const HRESULT hr = OdOxObjectOfHandle(self.Database(), handle, &object);
                 if (SUCCEEDED(hr)) call.ReturnObject(object);
                 return hr;
             }},
            {{QStringLiteral("ObjectIdToObject"), kMethod}, [](OxDatabase& self, DispatchCall& call) {
                 int32_t number = 0;
                 if (const HRESULT hr = call.Int32(0, &number); FAILED(hr))
                     return hr;
                 CComPtr<IDispatch> object;
                 const HRESULT hr = OdOxObjectOfNumber(self.Database(), number, &object);
                 if (SUCCEEDED(hr)) call.ReturnObject(object);
                 return hr;
             }},
        });
        return bindings;
    }

private:
    OdDbDatabase* m_database = nullptr;
    std::shared_ptr<const bool> m_alive;
};

} // namespace

IUnknown* OdOxGetIUnknownOfObject(const OdDbObjectId& id, IDispatch* application)
{
    if (id.isNull())
        return nullptr;
    OdDbObjectPtr object;
    try {
        object = id.openObject(OdDb::kForRead, true);
    } catch (const OdError&) {
        return nullptr;
    }
    if (object.isNull())
        return nullptr;
    const IID* kind = OdOxKindInterfaceOf(object.get());
    if (!OdDbEntity::cast(object).isNull())
        return MakeOxObject<OxKind::Entity>(id, application, kind);
    // Layouts have a name as table records do.
    if (!OdDbSymbolTableRecord::cast(object).isNull() || !OdDbLayout::cast(object).isNull())
        return MakeOxObject<OxKind::Record>(id, application, kind);
    return MakeOxObject<OxKind::Object>(id, application, kind);
}

IDispatch* OdOxDatabaseObjectOf(OdRxObject* given)
{
    auto* database = dynamic_cast<OdDbDatabase*>(given);
    if (!database)
        return nullptr;
    OdOxOleLinkManager* links = OdOxGetOleLinkManager();
    IUnknown* linked = links->GetIUnknown(database);
    if (!linked) {
        CComObject<OxDatabase>* made = nullptr;
        if (FAILED(CComObject<OxDatabase>::CreateInstance(&made)))
            return nullptr;
        made->Bind(database);
        made->AddRef();
        links->SetIUnknown(database, static_cast<IDispatch*>(made)); // the link owns the reference
        linked = made;
    }
    IDispatch* dispatch = nullptr;
    return SUCCEEDED(linked->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) ? dispatch : nullptr;
}
