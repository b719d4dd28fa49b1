/*
 * Answers IDispatch for objects that stand for a whole drawing, driven by one member table per
 * interface. OxMakeBound creates an object and binds it to a database and an interface; a client's
 * name then becomes a dispatch id, Invoke finds the table row for the id, and Find leads from that
 * row to the handler. Bind must come before any dispatch call, because the interface pointer is
 * null until then. The interface is held by bare pointer and must outlive its objects, while the
 * database pointer is guarded by a shared token.
 */
#include "platform/dbautomation/OdOxBound.h"

#include "platform/dbautomation/OdOxDatabaseLookups.h"
#include "platform/dbautomation/OdOxInvoke.h"
#include "platform/dbautomation/OdOxLinkManager.h"

OxBoundInterface::OxBoundInterface(const char* name, const IID& iid, std::vector<OxBoundMember> members)
    : m_members(std::move(members))
{
    m_table.name = QString::fromLatin1(name);
    m_table.iid = iid;
    DISPID next = 0x60020000;
    // Each row is entered in the table before the next one is numbered. IdForNewMember can then
    // see the earlier rows, which is how a put gets the id already given to its get.
    for (const OxBoundMember& row : m_members) {
        const QString memberName = QString::fromLatin1(row.name);
        const DISPID id = m_table.IdForNewMember(memberName, next);
        m_table.members.push_back(DispatchMember{memberName, row.kind, row.params, row.optional, id});
    }
}

OxBoundHandler OxBoundInterface::Find(const DispatchMember& member) const
{
    // The name alone is not enough, as a get and its put share it; the kind tells their handlers
    // apart. The result is null when no row matches.
    for (const OxBoundMember& row : m_members)
        if (member.name == QLatin1String(row.name) && member.kind == row.kind)
            return row.handler;
    return nullptr;
}

void OxBound::Bind(OdDbDatabase* database, const OxBoundInterface* type, int index)
{
    m_database = database;
    m_type = type;
    m_index = index;
    // The token outlives the drawing because it is shared. It must be fetched here, while the
    // database still exists.
    m_alive = OdOxGetOleLinkManager()->AliveToken(database);
}

OdDbDatabase* OxBound::Database() const
{
    // The token is read at each call, so a drawing closed after Bind gives null here instead of a
    // dangling pointer. Go through this method rather than m_database.
    return m_alive && *m_alive ? m_database : nullptr;
}

CComPtr<IDispatch> OxBound::Application() const
{
    CComPtr<IDispatch> application;
    // Attach takes over the returned reference without adding one, so it is released exactly once.
    application.Attach(OdOxApplicationOfDatabase(Database()));
    return application;
}

HRESULT OxBound::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, m_type->Table()->iid}, iid, object);
}

HRESULT OxBound::GetTypeInfoCount(uint32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    // Zero tells clients there is no type information, in agreement with GetTypeInfo's E_NOTIMPL;
    // they have to work by name.
    return S_OK;
}

HRESULT OxBound::GetIDsOfNames(const IID&, const char16_t* const* names, uint32_t count, LCID, DISPID* ids)
{
    return DispatchGetIDsOfNames(m_type->Table(), names, count, ids);
}

HRESULT OxBound::Invoke(DISPID id, const IID&, LCID, uint16_t flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        uint32_t* argumentError)
{
    // The lambda runs for the member that the id and flags select, and passes this object on to
    // its handler.
    return DispatchInvoke(m_type->Table(), id, flags, params, result, argumentError,
                          [this](const DispatchMember& member, DispatchCall& call) {
                              return OxCallMember(*this, m_type->Find(member), call);
                          });
}

IDispatch* OxMakeBound(OdDbDatabase* database, const OxBoundInterface& type, int index)
{
    CComObject<OxBound>* made = nullptr;
    if (!database || FAILED(CComObject<OxBound>::CreateInstance(&made)))
        return nullptr;
    made->Bind(database, &type, index);
    // CreateInstance leaves the count at zero; this is the one reference the caller receives and
    // has to release.
    made->AddRef();
    return made;
}

HRESULT OxReturnBound(DispatchCall& call, OdDbDatabase* database, const OxBoundInterface& type, int index)
{
    CComPtr<IDispatch> made;
    made.Attach(OxMakeBound(database, type, index));
    if (!made)
        return E_FAIL;
    call.ReturnObject(made);
    return S_OK;
}

OxBoundMember OxBoundApplicationMember()
{
    return {"Application", DISPATCH_PROPERTYGET, 0, [](OxBound& self, OdDbDatabase&, DispatchCall& call) {
                const CComPtr<IDispatch> application = self.Application();
                if (!application)
                    return E_FAIL;
                call.ReturnObject(application);
                return S_OK;
            }};
}
