#pragma once

#include "platform/com/ComObjects.h"

#include <memory>
#include <vector>

// The standard enumerator interfaces and one enumerator over a snapshot: the items
// are copied (with their own references) when the enumerator is made, so later
// changes of the source never reach an enumeration in progress. Clones share the
// snapshot and start at the clone's position.

extern const IID IID_IEnumVARIANT;
extern const IID IID_IEnumConnections;
extern const IID IID_IEnumConnectionPoints;

// The contract every standard enumerator interface shares: Next hands out
// copies of up to `count` items of type `Item`, Skip passes over items, Reset
// starts again, and Clone hands out another enumerator of the same interface
// (`Self`) at the same position.
template <class Self, class Item>
struct EnumeratorInterface : IUnknown
{
    virtual HRESULT Next(uint32_t count, Item* items, uint32_t* fetched) = 0;
    virtual HRESULT Skip(uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(Self** copy) = 0;

protected:
    ~EnumeratorInterface() = default;
};

struct IEnumVARIANT : EnumeratorInterface<IEnumVARIANT, VARIANT>
{
protected:
    ~IEnumVARIANT() = default;
};

struct CONNECTDATA
{
    IUnknown* pUnk = nullptr;
    uint32_t dwCookie = 0;
};

struct IEnumConnections : EnumeratorInterface<IEnumConnections, CONNECTDATA>
{
protected:
    ~IEnumConnections() = default;
};

struct IEnumConnectionPoints : EnumeratorInterface<IEnumConnectionPoints, IConnectionPoint*>
{
protected:
    ~IEnumConnectionPoints() = default;
};

// An enumerator of VT_DISPATCH elements over the objects given (null entries are
// skipped), handed out as IUnknown the way collections' _NewEnum returns it.
// E_POINTER for a null out-pointer.
HRESULT CreateDispatchEnumerator(const std::vector<IDispatch*>& objects, IUnknown** enumerator);
// An enumerator of any VARIANT elements, each copied.
HRESULT CreateVariantEnumerator(const std::vector<VARIANT>& items, IUnknown** enumerator);
HRESULT CreateConnectionsEnumerator(const std::vector<CONNECTDATA>& connections, IEnumConnections** enumerator);
HRESULT CreateConnectionPointsEnumerator(const std::vector<IConnectionPoint*>& points,
                                         IEnumConnectionPoints** enumerator);

// A collection's map of objects as the list an enumerator copies, in the map's order.
template <class Map>
std::vector<IDispatch*> EnumerationOf(const Map& map)
{
    std::vector<IDispatch*> objects;
    objects.reserve(map.size());
    for (const auto& entry : map)
        objects.push_back(entry.second);
    return objects;
}
