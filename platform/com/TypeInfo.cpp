/*
 * Presents one compiled-in interface table to callers as an ITypeInfo. Questions about attributes,
 * functions and names are answered by reading the table's rows, while Invoke passes the call on to
 * the object itself. Descriptions are allocated here and must come back through the matching
 * release method. CreateTableTypeInfo is the way in, and the object it makes keeps a reference to
 * the table, not a copy.
 */
#include "platform/com/TypeInfo.h"

#include "platform/com/DispatchImpl.h"

#include <new>

const IID IID_ITypeInfo = GUID::Parse("{00020401-0000-0000-C000-000000000046}");

namespace {

// The member's kind must be a single flag for the property cases to match; methods and everything
// else become INVOKE_FUNC.
INVOKEKIND KindOf(const DispatchMember& member)
{
    switch (member.kind) {
    case DISPATCH_PROPERTYGET:
        return INVOKE_PROPERTYGET;
    case DISPATCH_PROPERTYPUT:
        return INVOKE_PROPERTYPUT;
    case DISPATCH_PROPERTYPUTREF:
        return INVOKE_PROPERTYPUTREF;
    default:
        return INVOKE_FUNC;
    }
}

// Starts without a reference, so its maker has to add the first one. The module stays locked from
// constructor to destructor, as long as a client holds the object.
class TableTypeInfo final : public RefCounted<ITypeInfo, 0>
{
public:
    explicit TableTypeInfo(const DispatchInterface& table) : m_table(table) { ComModule::Instance().Lock(); }
    ~TableTypeInfo() { ComModule::Instance().Unlock(); }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return HandOutInterface<ITypeInfo>(this, {IID_ITypeInfo}, iid, object);
    }

    // The caller owns the structure until it hands it to ReleaseTypeAttr. cFuncs counts rows, so a
    // property with a get and a put adds two; it is also the bound for the index of GetFuncDesc.
    HRESULT GetTypeAttr(TYPEATTR** attributes) override
    {
        if (!attributes)
            return E_POINTER;
        *attributes = new (std::nothrow) TYPEATTR;
        if (!*attributes)
            return E_OUTOFMEMORY;
        (*attributes)->guid = m_table.iid;
        (*attributes)->lcid = TypeLibrary::kLocale;
        (*attributes)->typekind = TKIND_DISPATCH;
        (*attributes)->cFuncs = uint16_t(m_table.members.size());
        (*attributes)->wMajorVerNum = TypeLibrary::kMajor;
        (*attributes)->wMinorVerNum = TypeLibrary::kMinor;
        return S_OK;
    }
    // The index is the row's position from 0, not a dispid. In IAcadApplication, rows 0 and 1 are
    // the get and put of Visible and give the same memid with different invkind.
    HRESULT GetFuncDesc(uint32_t index, FUNCDESC** description) override
    {
        if (!description)
            return E_POINTER;
        *description = nullptr;
        if (index >= m_table.members.size())
            return TYPE_E_ELEMENTNOTFOUND;
        const DispatchMember& member = m_table.members[index];
        *description = new (std::nothrow) FUNCDESC{member.id, KindOf(member), member.params, member.optional};
        return *description ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT GetNames(MEMBERID id, BSTR* names, uint32_t maxNames, uint32_t* count) override
    {
        if (!names || !count)
            return E_POINTER;
        *count = 0;
        // Argument names are not in the table: a member answers its own name only.
        for (const DispatchMember& member : m_table.members) {
            if (member.id != id)
                continue;
            // With maxNames 0 a known id still gives S_OK, with a count of 0. The first row with
            // the id is enough, since a get and its put bear the same name.
            if (maxNames > 0) {
                names[0] = SysAllocQString(member.name);
                *count = 1;
            }
            return S_OK;
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT GetIDsOfNames(const char16_t* const* names, uint32_t count, MEMBERID* ids) override
    {
        return DispatchGetIDsOfNames(&m_table, names, count, ids);
    }
    // `instance` must have been an IDispatch pointer when it was turned into void*: the cast back
    // adjusts nothing and asks for no interface, so a pointer to another base of the object would
    // call through the wrong table.
    HRESULT Invoke(void* instance, MEMBERID id, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, uint32_t* argumentError) override
    {
        if (!instance)
            return E_INVALIDARG;
        // The instance is an object implementing this interface as a dual one:
        // its dispatch serves the call the table describes.
        auto* dispatch = static_cast<IDispatch*>(instance);
        return dispatch->Invoke(id, IID_NULL, TypeLibrary::kLocale, flags, params, result, exception, argumentError);
    }
    // MEMBERID_NIL asks for the interface's own name. Each out-pointer may be null; texts and help
    // files that the table lacks come back as null.
    HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* text, uint32_t* helpContext, BSTR* helpFile) override
    {
        QString found;
        if (id == MEMBERID_NIL) {
            found = m_table.name;
        } else {
            for (const DispatchMember& member : m_table.members)
                if (member.id == id) {
                    found = member.name;
                    break;
                }
            if (found.isEmpty())
                return TYPE_E_ELEMENTNOTFOUND;
        }
        if (name)
            *name = SysAllocQString(found);
        if (text)
            *text = nullptr;
        if (helpContext)
            *helpContext = 0;
        if (helpFile)
            *helpFile = nullptr;
        return S_OK;
    }
    // Matches the `new` in GetTypeAttr, so a structure allocated in another way must not be passed
    // in.
    void ReleaseTypeAttr(TYPEATTR* attributes) override { delete attributes; }
    void ReleaseFuncDesc(FUNCDESC* description) override { delete description; }

    // Not part of a compiled-in table.
    HRESULT GetTypeComp(ITypeComp** comp) override { return Nothing(comp); }
    HRESULT GetVarDesc(uint32_t, VARDESC** description) override { return Nothing(description); }
    HRESULT GetRefTypeOfImplType(uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetImplTypeFlags(uint32_t, int32_t*) override { return E_NOTIMPL; }
    HRESULT GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, uint16_t*) override { return E_NOTIMPL; }
    HRESULT GetRefTypeInfo(uint32_t, ITypeInfo** info) override { return Nothing(info); }
    HRESULT AddressOfMember(MEMBERID, INVOKEKIND, void** address) override { return Nothing(address); }
    HRESULT CreateInstance(IUnknown*, const IID&, void** object) override { return Nothing(object); }
    HRESULT GetMops(MEMBERID, BSTR* mops) override { return Nothing(mops); }
    HRESULT GetContainingTypeLib(ITypeLib** library, uint32_t*) override { return Nothing(library); }
    // Has nothing to free, because GetVarDesc hands out no description.
    void ReleaseVarDesc(VARDESC*) override {}

private:
    // Clears the out-pointer before refusing, so that a caller who releases whatever it got does
    // not touch an uninitialised pointer.
    template <class T>
    static HRESULT Nothing(T** out)
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }

    // Must outlive this object. The tables of TypeLibrary::Interfaces do, as they lie in a static
    // list.
    const DispatchInterface& m_table;
};

} // namespace

HRESULT CreateTableTypeInfo(const DispatchInterface* table, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (!table)
        return TYPE_E_ELEMENTNOTFOUND;
    auto* made = new (std::nothrow) TableTypeInfo(*table);
    if (!made)
        return E_OUTOFMEMORY;
    // This first reference belongs to the caller, whose Release ends the object's life.
    made->AddRef();
    *info = made;
    return S_OK;
}
