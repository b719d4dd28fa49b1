#pragma once

#include "platform/com/ComObjects.h"

#include <mutex>
#include <vector>

// One connection point of an object: its sinks in a growing array (4 positions at
// first, doubled when full; cookie = position + 1, the first empty position reused).
// References to the point are references to its owner.
class ConnectionPoint final : public IConnectionPoint
{
public:
    ConnectionPoint(IUnknown* owner, const IID& eventsIid, std::recursive_mutex& lock)
        : m_owner(owner), m_iid(eventsIid), m_lock(lock)
    {}
    ~ConnectionPoint();

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return m_owner->AddRef(); }
    uint32_t Release() override { return m_owner->Release(); }
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
    HRESULT Unadvise(uint32_t cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;

    const IID& EventsIid() const { return m_iid; }
    // Sends the event to every sink in position order; sink failures are ignored.
    // Arguments in declaration order.
    HRESULT Fire(DISPID id, std::vector<VARIANT> arguments = {});
    size_t SinkCount() const;

private:
    IUnknown* m_owner;
    IID m_iid;
    std::recursive_mutex& m_lock;
    std::vector<IDispatch*> m_sinks;
};
