/*
 * Keeps the advise sinks connected to an object and passes notifications on to them. One holder
 * tells its sinks about rename, save and close; the other sends data changes, fetched in the
 * format each connection asked for. Both number their connections with a counter of their own and
 * hold a reference to each sink until its cookie is ended or the holder goes away. Notifications
 * run over a copy of the connections, because a sink may call back into the holder.
 */
#include "platform/com/OleAdvise.h"

#include <new>

const IID IID_IAdviseSink = GUID::Parse("{0000010F-0000-0000-C000-000000000046}");
const IID IID_IOleAdviseHolder = GUID::Parse("{00000111-0000-0000-C000-000000000046}");
const IID IID_IDataAdviseHolder = GUID::Parse("{00000110-0000-0000-C000-000000000046}");

namespace {

// Cookies start at 1: 0 is the "no connection" every caller starts from.
class OleAdviseHolderImpl : public CComObjectRootEx, public IOleAdviseHolder
{
public:
    HRESULT InternalQueryInterface(const IID& iid, void** object)
    {
        return AnswerInterface(static_cast<IOleAdviseHolder*>(this), {IID_IOleAdviseHolder}, iid, object);
    }

    HRESULT Advise(IAdviseSink* sink, uint32_t* cookie) override
    {
        if (!cookie)
            return E_INVALIDARG;
        *cookie = 0;
        // The cookie is already 0 here, so a refused sink leaves the caller with "no connection".
        if (!sink)
            return E_INVALIDARG;
        *cookie = m_next++;
        // A sink advised twice gets two cookies and is told twice.
        m_sinks[*cookie] = CComPtr<IAdviseSink>(sink);
        return S_OK;
    }
    // `erase` answers how many entries it removed, so an unknown cookie, or one ended before,
    // gives OLE_E_NOCONNECTION.
    HRESULT Unadvise(uint32_t cookie) override { return m_sinks.erase(cookie) ? S_OK : OLE_E_NOCONNECTION; }
    HRESULT SendOnRename(IMoniker* moniker) override
    {
        // The copy holds its own references, so a sink that disconnects itself stays alive through
        // the round. A sink connected during the round first hears the next one.
        for (const auto& [cookie, sink] : Snapshot())
            sink->OnRename(moniker);
        return S_OK;
    }
    HRESULT SendOnSave() override
    {
        for (const auto& [cookie, sink] : Snapshot())
            sink->OnSave();
        return S_OK;
    }
    HRESULT SendOnClose() override
    {
        for (const auto& [cookie, sink] : Snapshot())
            sink->OnClose();
        return S_OK;
    }
    size_t ConnectionCount() const override { return m_sinks.size(); }

private:
    // A sink may end its connection while it is told.
    std::map<uint32_t, CComPtr<IAdviseSink>> Snapshot() const { return m_sinks; }

    std::map<uint32_t, CComPtr<IAdviseSink>> m_sinks;
    // Cookies are not reused when a connection ends: after 1 and 2, ending 1 still makes the next
    // one 3.
    uint32_t m_next = 1;
};

class DataAdviseHolderImpl : public CComObjectRootEx, public IDataAdviseHolder
{
public:
    HRESULT InternalQueryInterface(const IID& iid, void** object)
    {
        return AnswerInterface(static_cast<IDataAdviseHolder*>(this), {IID_IDataAdviseHolder}, iid, object);
    }

    HRESULT Advise(IDataObject*, const FORMATETC* format, uint32_t flags, IAdviseSink* sink, uint32_t* cookie) override
    {
        if (!cookie)
            return E_INVALIDARG;
        *cookie = 0;
        if (!format || !sink)
            return E_INVALIDARG;
        *cookie = m_next++;
        // The format is stored by value. The data object passed to Advise is not kept;
        // SendOnDataChange is given the one to read.
        m_connections[*cookie] = DataConnection{*format, flags, CComPtr<IAdviseSink>(sink)};
        return S_OK;
    }
    HRESULT Unadvise(uint32_t cookie) override { return m_connections.erase(cookie) ? S_OK : OLE_E_NOCONNECTION; }
    HRESULT SendOnDataChange(IDataObject* data, uint32_t, uint32_t) override
    {
        const std::map<uint32_t, DataConnection> snapshot = m_connections;
        for (const auto& [cookie, connection] : snapshot) {
            STGMEDIUM medium;
            // Data is fetched separately for each connection, as formats differ. ADVF_NODATA or a
            // zero `cfFormat` skips the fetch, and the sink is still told.
            if (data && !(connection.flags & ADVF_NODATA) && connection.format.cfFormat != 0)
                data->GetData(&connection.format, &medium);
            connection.sink->OnDataChange(&connection.format, &medium);
            // The medium belongs to this loop, so a sink that wants the data later must copy it
            // during the call.
            ReleaseStgMedium(&medium);
        }
        return S_OK;
    }
    std::map<uint32_t, DataConnection> Connections() const override { return m_connections; }

private:
    std::map<uint32_t, DataConnection> m_connections;
    uint32_t m_next = 1;
};

template <class Impl, class Interface>
HRESULT CreateHolder(Interface** holder)
{
    if (!holder)
        return E_POINTER;
    *holder = nullptr;
    CComObject<Impl>* made = nullptr;
    const HRESULT hr = CComObject<Impl>::CreateInstance(&made);
    if (FAILED(hr))
        return hr;
    // CreateInstance leaves the object without a reference; this one is the caller's.
    made->AddRef();
    *holder = made;
    return S_OK;
}

} // namespace

HRESULT CreateOleAdviseHolder(IOleAdviseHolder** holder)
{
    return CreateHolder<OleAdviseHolderImpl>(holder);
}

HRESULT CreateDataAdviseHolder(IDataAdviseHolder** holder)
{
    return CreateHolder<DataAdviseHolderImpl>(holder);
}
