#include "platform/com/Enumerators.h"

const IID IID_IEnumVARIANT = GUID::Parse("{00020404-0000-0000-C000-000000000046}");
const IID IID_IEnumConnections = GUID::Parse("{B196B287-BAB4-101A-B69C-00AA00341D07}");
const IID IID_IEnumConnectionPoints = GUID::Parse("{B196B285-BAB4-101A-B69C-00AA00341D07}");

namespace {

// How an element is copied out to a caller (who owns the copy) and released.
struct VariantElement
{
    using Item = VARIANT;
    static void Hold(VARIANT& kept, const VARIANT& source)
    {
        VariantInit(&kept);
        VariantCopy(&kept, &source);
    }
    static HRESULT CopyOut(VARIANT* out, const VARIANT& kept)
    {
        VariantInit(out);
        return VariantCopy(out, &kept);
    }
    static void Clear(VARIANT& item) { VariantClear(&item); }
};

struct ConnectionElement
{
    using Item = CONNECTDATA;
    static void Hold(CONNECTDATA& kept, const CONNECTDATA& source)
    {
        kept = source;
        if (kept.pUnk)
            kept.pUnk->AddRef();
    }
    static HRESULT CopyOut(CONNECTDATA* out, const CONNECTDATA& kept)
    {
        Hold(*out, kept);
        return S_OK;
    }
    static void Clear(CONNECTDATA& item)
    {
        if (item.pUnk)
            item.pUnk->Release();
        item = {};
    }
};

struct PointElement
{
    using Item = IConnectionPoint*;
    static void Hold(IConnectionPoint*& kept, IConnectionPoint* const& source)
    {
        kept = source;
        if (kept)
            kept->AddRef();
    }
    static HRESULT CopyOut(IConnectionPoint** out, IConnectionPoint* const& kept)
    {
        Hold(*out, kept);
        return S_OK;
    }
    static void Clear(IConnectionPoint*& item)
    {
        if (item)
            item->Release();
        item = nullptr;
    }
};

template <class Element>
class Snapshot
{
public:
    using Item = typename Element::Item;
    explicit Snapshot(const std::vector<Item>& source)
    {
        m_items.resize(source.size());
        for (size_t i = 0; i < source.size(); ++i)
            Element::Hold(m_items[i], source[i]);
    }
    ~Snapshot()
    {
        for (Item& item : m_items)
            Element::Clear(item);
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};

template <class Interface, class Element>
class SnapshotEnumerator final : public RefCounted<Interface, 0>
{
public:
    using Item = typename Element::Item;
    SnapshotEnumerator(const IID& iid, std::shared_ptr<const Snapshot<Element>> snapshot, size_t position)
        : m_iid(iid), m_snapshot(std::move(snapshot)), m_position(position)
    {
        ComModule::Instance().Lock();
    }
    ~SnapshotEnumerator() { ComModule::Instance().Unlock(); }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return HandOutInterface<Interface>(this, {m_iid}, iid, object);
    }

    HRESULT Next(uint32_t count, Item* items, uint32_t* fetched) override
    {
        if (fetched)
            *fetched = 0;
        // Asking for more than one element needs somewhere to say how many came.
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        const std::vector<Item>& all = m_snapshot->Items();
        uint32_t done = 0;
        while (done < count && m_position < all.size()) {
            const HRESULT hr = Element::CopyOut(&items[done], all[m_position]);
            if (FAILED(hr)) {
                for (uint32_t i = 0; i < done; ++i)
                    Element::Clear(items[i]);
                return hr;
            }
            ++done;
            ++m_position;
        }
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(uint32_t count) override
    {
        const size_t size = m_snapshot->Items().size();
        const size_t left = size - m_position;
        if (count > left) {
            m_position = size;
            return S_FALSE;
        }
        m_position += count;
        return S_OK;
    }
    HRESULT Reset() override
    {
        m_position = 0;
        return S_OK;
    }
    HRESULT Clone(Interface** copy) override
    {
        if (!copy)
            return E_POINTER;
        *copy = new (std::nothrow) SnapshotEnumerator(m_iid, m_snapshot, m_position);
        if (!*copy)
            return E_OUTOFMEMORY;
        (*copy)->AddRef();
        return S_OK;
    }

private:
    IID m_iid;
    std::shared_ptr<const Snapshot<Element>> m_snapshot;
    size_t m_position;
};

template <class Interface, class Element, class Out>
HRESULT MakeEnumerator(const IID& iid, const std::vector<typename Element::Item>& items, Out** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    std::shared_ptr<const Snapshot<Element>> snapshot;
    try {
        snapshot = std::make_shared<const Snapshot<Element>>(items);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    auto* made = new (std::nothrow) SnapshotEnumerator<Interface, Element>(iid, std::move(snapshot), 0);
    if (!made)
        return E_OUTOFMEMORY;
    made->AddRef();
    *out = made;
    return S_OK;
}

} // namespace

HRESULT CreateVariantEnumerator(const std::vector<VARIANT>& items, IUnknown** enumerator)
{
    return MakeEnumerator<IEnumVARIANT, VariantElement>(IID_IEnumVARIANT, items, enumerator);
}

HRESULT CreateDispatchEnumerator(const std::vector<IDispatch*>& objects, IUnknown** enumerator)
{
    if (!enumerator)
        return E_POINTER;
    std::vector<VARIANT> items;
    items.reserve(objects.size());
    for (IDispatch* object : objects) {
        if (!object)
            continue;
        VARIANT item;
        item.vt = VT_DISPATCH;
        item.pdispVal = object; // borrowed: the snapshot takes its own reference
        items.push_back(item);
    }
    return CreateVariantEnumerator(items, enumerator);
}

HRESULT CreateConnectionsEnumerator(const std::vector<CONNECTDATA>& connections, IEnumConnections** enumerator)
{
    return MakeEnumerator<IEnumConnections, ConnectionElement>(IID_IEnumConnections, connections, enumerator);
}

HRESULT CreateConnectionPointsEnumerator(const std::vector<IConnectionPoint*>& points,
                                         IEnumConnectionPoints** enumerator)
{
    return MakeEnumerator<IEnumConnectionPoints, PointElement>(IID_IEnumConnectionPoints, points, enumerator);
}
