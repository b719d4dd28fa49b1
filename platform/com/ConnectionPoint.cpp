/*
 * Keeps the event sinks of one owning object and calls them when an event fires. Advise stores a
 * sink's event interface and hands back a cookie, Unadvise gives that cookie's position up again,
 * and Fire walks the positions calling Invoke. The sink list is shared state, touched under the
 * owner-supplied lock except in the destructor.
 */
#include "platform/com/ConnectionPoint.h"

#include "platform/com/Enumerators.h"

ConnectionPoint::~ConnectionPoint()
{
    // Positions emptied by Unadvise stay null; the others still hold the reference gained in
    // Advise.
    for (IDispatch* sink : m_sinks)
        if (sink)
            sink->Release();
}

HRESULT ConnectionPoint::QueryInterface(const IID& iid, void** object)
{
    return HandOutInterface(static_cast<IConnectionPoint*>(this), {IID_IConnectionPoint}, iid, object);
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = m_iid;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    return m_owner->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, uint32_t* cookie)
{
    if (cookie)
        *cookie = 0;
    if (!sink || !cookie)
        return E_POINTER;
    // On success this reference is kept in the list, until Unadvise or the destructor releases it.
    IDispatch* events = nullptr;
    const HRESULT hr = sink->QueryInterface(m_iid, reinterpret_cast<void**>(&events));
    if (hr == E_NOINTERFACE)
        return CONNECT_E_CANNOTCONNECT;
    if (FAILED(hr))
        return hr;
    std::lock_guard guard(m_lock);
    if (m_sinks.empty())
        m_sinks.resize(4, nullptr);
    size_t position = 0;
    while (position < m_sinks.size() && m_sinks[position])
        ++position;
    // With positions 0 to 3 taken, the search stops at 4, the list grows to 8 and the new cookie
    // is 5.
    if (position == m_sinks.size())
        m_sinks.resize(m_sinks.size() * 2, nullptr);
    m_sinks[position] = events;
    *cookie = uint32_t(position + 1);
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(uint32_t cookie)
{
    IDispatch* sink = nullptr;
    {
        std::lock_guard guard(m_lock);
        // Zero is tested first because cookie - 1 would wrap around; an already emptied position
        // is refused too.
        if (cookie == 0 || cookie > m_sinks.size() || !m_sinks[cookie - 1])
            return CONNECT_E_NOCONNECTION;
        sink = m_sinks[cookie - 1];
        m_sinks[cookie - 1] = nullptr;
    }
    // Released outside the guarded block, as this may run the sink's own cleanup code.
    sink->Release();
    return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections)
{
    if (!connections)
        return E_POINTER;
    std::vector<CONNECTDATA> current;
    {
        std::lock_guard guard(m_lock);
        for (size_t position = 0; position < m_sinks.size(); ++position)
            if (m_sinks[position])
                current.push_back({m_sinks[position], uint32_t(position + 1)});
    }
    return CreateConnectionsEnumerator(current, connections);
}

size_t ConnectionPoint::SinkCount() const
{
    std::lock_guard guard(m_lock);
    size_t count = 0;
    for (IDispatch* sink : m_sinks)
        count += sink ? 1 : 0;
    return count;
}

HRESULT ConnectionPoint::Fire(DISPID id, std::vector<VARIANT> arguments)
{
    // The reversed list Invoke expects; the caller's values stay the caller's.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    size_t size = 0;
    {
        // The size is read once, so positions added by growth during the event are not visited.
        std::lock_guard guard(m_lock);
        size = m_sinks.size();
    }
    HRESULT last = S_OK;
    for (size_t position = 0; position < size; ++position) {
        IDispatch* sink = nullptr;
        {
            std::lock_guard guard(m_lock);
            if (position < m_sinks.size() && m_sinks[position]) {
                sink = m_sinks[position];
                // This extra reference keeps the sink alive through Invoke, which runs after the
                // guard is gone, even if it is unadvised meanwhile.
                sink->AddRef();
            }
        }
        if (!sink)
            continue;
        DISPPARAMS params;
        params.rgvarg = reversed.empty() ? nullptr : reversed.data();
        params.cArgs = uint32_t(reversed.size());
        VARIANT result;
        last = sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
        VariantClear(&result);
        sink->Release();
    }
    // The result of the last sink called, so a later success hides an earlier failure; S_OK
    // without sinks.
    return last;
}
