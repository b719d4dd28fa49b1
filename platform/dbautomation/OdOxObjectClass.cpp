/*
 * Answers automation calls on database objects through two types: OxClass maps a dispatch id and
 * call kind to a handler, and OxObject holds the object's id rather than an open object. A call
 * enters at CallMember, which finds the handler in the bound class; a handler that needs the
 * object opens it by id for that call alone. Bind must run first, because the class pointer is
 * null until then. Collections also keep a list of element ids, and the free functions at the end
 * turn ids into automation objects and object arguments back into ids.
 */
#include "platform/dbautomation/OdOxObjectClass.h"

#include "platform/com/TypeInfo.h"
#include "platform/dbautomation/OdOxInvoke.h"
#include "platform/dbautomation/OdOxLinkManager.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbGroup.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLayoutManager.h"

OxClass::OxClass(const char* name, const IID& iid, std::initializer_list<const OxMembers*> parts, OxElements elements,
                 bool entity)
    : m_elements(elements), m_entity(entity)
{
    m_table.name = QString::fromLatin1(name);
    m_table.iid = iid;
    DISPID next = 0x400;
    // Parts are taken in order and the first declaration wins, so a list that overrides a member
    // must stand before the list it overrides.
    for (const OxMembers* part : parts) {
        for (const OxMember& row : *part) {
            const QString memberName = QString::fromLatin1(row.name);
            const DISPID id = m_table.IdForNewMember(memberName, next);
            if (m_table.Find(id, row.kind))
                continue; // a later part declares the member again: the first one stands
            m_table.members.push_back(DispatchMember{memberName, row.kind, row.params, row.optional, id});
            // The key needs the kind as well as the id: Name is read and written under one id,
            // with one handler for the get and another for the put.
            m_handlers[{id, row.kind}] = row.handler;
        }
    }
}

OxHandler OxClass::Find(DISPID id, uint16_t kind) const
{
    const auto it = m_handlers.find({id, kind});
    // Null covers two cases, an id and kind not in the table and a member declared without a
    // handler.
    return it == m_handlers.end() ? nullptr : it->second;
}

void OxObject::Bind(const OdDbObjectId& id, IDispatch* application, const OxClass* cls, const IID* kind)
{
    m_id = id;
    m_class = cls;
    m_kind = kind;
    // The token is shared, so it can still be read after the database it describes is gone.
    m_alive = OdOxGetOleLinkManager()->AliveToken(id.database());
    m_application = application;
}

HRESULT OxObject::InternalQueryInterface(const IID& iid, void** object)
{
    // IUnknown is reachable through both base interfaces, so it is always answered through the
    // IDispatch base: COM compares IUnknown pointers to tell whether two objects are the same. A
    // null m_kind adds no further interface.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAcadObject || iid == m_class->Iid() ||
        (m_class->IsEntity() && iid == IID_IAcadEntity) || (m_kind && iid == *m_kind)) {
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    if (iid == IID_IOdOxObjectId) {
        *object = static_cast<IOdOxObjectId*>(this);
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT OxObject::CallMember(const DispatchMember& member, DispatchCall& call)
{
    return OxCallMember(*this, m_class->Find(member.id, member.kind), call);
}

HRESULT OxObject::GetDatabase(OdDbDatabase** database)
{
    if (!database)
        return E_POINTER;
    *database = Database();
    return *database ? S_OK : E_FAIL;
}

// On a dead drawing the caller's id is set to null before E_FAIL is returned. Erasure is not
// tested here, so a caller that needs a live object must check isErased itself, as OxArgumentId
// does.
HRESULT OxObject::GetObjectId(OdDbObjectId* id)
{
    if (!id)
        return E_POINTER;
    *id = Database() ? m_id : OdDbObjectId();
    return id->isNull() ? E_FAIL : S_OK;
}

OdDbDatabase* OxObject::Database() const
{
    // The token is tested before the id is asked for its database, so nothing is fetched through
    // the id once the drawing has closed.
    return m_alive && *m_alive ? m_id.database() : nullptr;
}

OdDbObjectPtr OxObject::Open() const
{
    if (!Database())
        return OdDbObjectPtr();
    // An OdError from opening ends here as a null pointer, so callers have one failure to test and
    // no exception passes from this call into a COM client.
    try {
        return m_id.openObject(OdDb::kForRead);
    } catch (const OdError&) {
        return OdDbObjectPtr();
    }
}

namespace {

template <typename Ids>
void AppendLive(std::vector<OdDbObjectId>& out, const Ids& ids)
{
    for (const OdDbObjectId& id : ids)
        if (!id.isNull() && !id.isErased())
            out.push_back(id);
}

// An object that is not of the kind the case expects gives an empty list, not an error. Layouts
// are read from the drawing's layout manager instead of the object, and stay empty when the
// drawing has no such manager.
std::vector<OdDbObjectId> ReadElements(OxElements kind, const OdDbObject* object, OdDbDatabase* database)
{
    std::vector<OdDbObjectId> ids;
    switch (kind) {
    case OxElements::TableRecords:
        if (auto table = OdDbSymbolTable::cast(object); !table.isNull())
            AppendLive(ids, table->recordIds());
        break;
    case OxElements::BlockEntities:
        if (auto block = OdDbBlockTableRecord::cast(object); !block.isNull())
            AppendLive(ids, block->entityIds());
        break;
    case OxElements::DictionaryEntries:
        if (auto dictionary = OdDbDictionary::cast(object); !dictionary.isNull())
            for (const OdDbDictionary::Entry& entry : dictionary->entries())
                if (!entry.id.isNull() && !entry.id.isErased())
                    ids.push_back(entry.id);
        break;
    case OxElements::GroupEntities:
        if (auto group = OdDbGroup::cast(object); !group.isNull())
            group->allEntityIds(ids);
        break;
    case OxElements::Layouts:
        if (OdDbLayoutManager* layouts =
                database && database->appServices() ? database->appServices()->layoutManager() : nullptr)
            ids = layouts->layoutsInTabOrder(database);
        break;
    case OxElements::None:
        break;
    }
    return ids;
}

} // namespace

const std::vector<OdDbObjectId>& OxObject::Elements()
{
    OdDbDatabase* database = Database();
    const uint64_t serial = OdOxGetOleLinkManager()->ChangeSerial(database);
    // Groups and layout order change without adding or erasing objects.
    const bool keepable = m_class->Elements() == OxElements::BlockEntities ||
                          m_class->Elements() == OxElements::TableRecords ||
                          m_class->Elements() == OxElements::DictionaryEntries;
    // Walking 1000 block entities by index reads the block once while the serial stands still; one
    // added entity changes the serial and the next call reads again. The returned reference is to
    // the member itself, so a later call may replace its contents.
    if (!m_elementsKnown || serial != m_elementsSerial || !keepable) {
        OdDbObjectPtr object = Open();
        m_elements =
            object.isNull() ? std::vector<OdDbObjectId>() : ReadElements(m_class->Elements(), object.get(), database);
        m_elementsSerial = serial;
        m_elementsKnown = true;
    }
    return m_elements;
}

HRESULT OxReturnObject(DispatchCall& call, const OdDbObjectId& id, IDispatch* application, const OxClass* cls)
{
    CComPtr<IUnknown> made;
    // OdOxMakeObject hands over one reference; Attach takes it without adding another, so it is
    // released exactly once.
    made.Attach(OdOxMakeObject(id, application, cls));
    if (!made)
        return E_INVALIDARG;
    CComPtr<IDispatch> dispatch;
    made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    call.ReturnObject(dispatch);
    return S_OK;
}

// Ids that yield no object are skipped, so the result can be shorter than the input: three ids
// with the second erased give two objects, and positions no longer match.
std::vector<CComPtr<IDispatch>> OxMakeObjects(const std::vector<OdDbObjectId>& ids, IDispatch* application)
{
    std::vector<CComPtr<IDispatch>> made;
    for (const OdDbObjectId& id : ids) {
        CComPtr<IUnknown> object;
        object.Attach(OdOxMakeObject(id, application, nullptr));
        CComPtr<IDispatch> dispatch;
        if (object)
            object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
        if (dispatch)
            made.push_back(dispatch);
    }
    return made;
}

// The pointers carry no references and are good only while the vector they came from holds the
// objects.
std::vector<IDispatch*> OxPointers(const std::vector<CComPtr<IDispatch>>& objects)
{
    std::vector<IDispatch*> pointers;
    for (const CComPtr<IDispatch>& object : objects)
        pointers.push_back(object.p);
    return pointers;
}

HRESULT OxArgumentId(const DispatchCall& call, size_t index, OdDbDatabase* database, OdDbObjectId* id)
{
    IDispatch* object = nullptr;
    if (FAILED(call.Object(index, &object)) || !object)
        return E_INVALIDARG;
    OdDbObjectId found;
    // Erased objects are refused here because GetObjectId still reports their ids. The output id
    // is written only on success.
    if (FAILED(OdOxObjectIdOf(object, &found)) || found.isNull() || found.database() != database || found.isErased())
        return E_INVALIDARG;
    *id = found;
    return S_OK;
}
