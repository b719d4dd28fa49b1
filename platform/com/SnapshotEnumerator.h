#pragma once

#include "platform/com/ComObjects.h"

#include <memory>
#include <new>
#include <vector>

// One enumerator over a snapshot, for any of the standard enumerator
// interfaces: the items are copied (with their own references) when the
// enumerator is made, so later changes of the source never reach an
// enumeration in progress. Clones share the snapshot and start at the clone's
// position. `Element` says how an item is held, copied out to a caller (who
// owns the copy) and released: `Item`, `Hold`, `CopyOut` and `Clear`.

template <class Element>
class EnumerationSnapshot
{
public:
    using Item = typename Element::Item;
    explicit EnumerationSnapshot(const std::vector<Item>& source)
    {
        m_items.resize(source.size());
        for (size_t i = 0; i < source.size(); ++i)
            Element::Hold(m_items[i], source[i]);
    }
    ~EnumerationSnapshot()
    {
        for (Item& item : m_items)
            Element::Clear(item);
    }
    EnumerationSnapshot(const EnumerationSnapshot&) = delete;
    EnumerationSnapshot& operator=(const EnumerationSnapshot&) = delete;
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};

template <class Interface, class Element>
class SnapshotEnumerator final : public RefCounted<Interface, 0>
{
public:
    using Item = typename Element::Item;
    SnapshotEnumerator(const IID& iid, std::shared_ptr<const EnumerationSnapshot<Element>> snapshot, size_t position)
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
    std::shared_ptr<const EnumerationSnapshot<Element>> m_snapshot;
    size_t m_position;
};

// A new enumerator of `iid` over a copy of `items`, with one reference for the caller.
template <class Interface, class Element, class Out>
HRESULT MakeSnapshotEnumerator(const IID& iid, const std::vector<typename Element::Item>& items, Out** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    std::shared_ptr<const EnumerationSnapshot<Element>> snapshot;
    try {
        snapshot = std::make_shared<const EnumerationSnapshot<Element>>(items);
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
