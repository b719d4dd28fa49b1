/*
 * Makes COM enumerators over lists of variants, connections and connection points. The three
 * element structs are the policies given to the snapshot template: Hold takes an element into
 * storage, CopyOut gives a caller its own copy, and Clear drops what an element owns. The Create
 * functions pair a policy with an interface and its IID. Object lists are first wrapped as
 * variants and then take the variant path.
 */
#include "platform/com/Enumerators.h"

#include "platform/com/SnapshotEnumerator.h"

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
        // VariantCopy clears its destination first, so storage with leftover bytes must be
        // initialized or those bytes would be released as a value.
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
        // This overwrites without releasing, so `kept` must not own a reference on entry.
        kept = source;
        if (kept.pUnk)
            kept.pUnk->AddRef();
    }
    static HRESULT CopyOut(CONNECTDATA* out, const CONNECTDATA& kept)
    {
        // Copying out is the same step as holding: one more reference, which the caller releases.
        // It cannot fail.
        Hold(*out, kept);
        return S_OK;
    }
    static void Clear(CONNECTDATA& item)
    {
        if (item.pUnk)
            item.pUnk->Release();
        // Emptying the item makes a second Clear harmless.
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

} // namespace

HRESULT CreateVariantEnumerator(const std::vector<VARIANT>& items, IUnknown** enumerator)
{
    return MakeSnapshotEnumerator<IEnumVARIANT, VariantElement>(IID_IEnumVARIANT, items, enumerator);
}

HRESULT CreateDispatchEnumerator(const std::vector<IDispatch*>& objects, IUnknown** enumerator)
{
    if (!enumerator)
        return E_POINTER;
    std::vector<VARIANT> items;
    items.reserve(objects.size());
    for (IDispatch* object : objects) {
        // Null entries drop out, so A, null, B enumerates as two elements.
        if (!object)
            continue;
        VARIANT item;
        item.vt = VT_DISPATCH;
        item.pdispVal = object; // borrowed: the snapshot takes its own reference
        items.push_back(item);
    }
    // `items` is not cleared afterwards: its references are borrowed, and clearing would release
    // ones never taken.
    return CreateVariantEnumerator(items, enumerator);
}

HRESULT CreateConnectionsEnumerator(const std::vector<CONNECTDATA>& connections, IEnumConnections** enumerator)
{
    return MakeSnapshotEnumerator<IEnumConnections, ConnectionElement>(IID_IEnumConnections, connections, enumerator);
}

HRESULT CreateConnectionPointsEnumerator(const std::vector<IConnectionPoint*>& points,
                                         IEnumConnectionPoints** enumerator)
{
    return MakeSnapshotEnumerator<IEnumConnectionPoints, PointElement>(IID_IEnumConnectionPoints, points, enumerator);
}
