#pragma once

#include "platform/com/ComObjects.h"
#include "platform/com/TypeLibrary.h"

// Type information of one interface of the compiled-in type library, as
// IDispatch::GetTypeInfo hands it out: the interface's identity and version, its
// members with their dispids, kinds and argument counts, names both ways, and
// Invoke through the instance's own dispatch. What a type library built by a
// compiler would add (type composition, addresses, DLL entries, instance
// creation) is not part of the compiled-in table and answers E_NOTIMPL.

enum TYPEKIND : int32_t
{
    TKIND_ENUM,
    TKIND_RECORD,
    TKIND_MODULE,
    TKIND_INTERFACE,
    TKIND_DISPATCH,
    TKIND_COCLASS,
    TKIND_ALIAS,
    TKIND_UNION
};
enum INVOKEKIND : int32_t
{
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8
};
using MEMBERID = DISPID;
inline constexpr MEMBERID MEMBERID_NIL = -1;

struct TYPEATTR
{
    GUID guid;
    LCID lcid = 0;
    MEMBERID memidConstructor = MEMBERID_NIL;
    MEMBERID memidDestructor = MEMBERID_NIL;
    TYPEKIND typekind = TKIND_DISPATCH;
    uint16_t cFuncs = 0;
    uint16_t cVars = 0;
    uint16_t cImplTypes = 0;
    uint16_t wMajorVerNum = 0;
    uint16_t wMinorVerNum = 0;
};

struct FUNCDESC
{
    MEMBERID memid = MEMBERID_NIL;
    INVOKEKIND invkind = INVOKE_FUNC;
    int16_t cParams = 0;
    int16_t cParamsOpt = 0;
};

struct ITypeComp;
struct ITypeLib;
struct VARDESC;

struct ITypeInfo : IUnknown
{
    virtual HRESULT GetTypeAttr(TYPEATTR** attributes) = 0;
    virtual HRESULT GetTypeComp(ITypeComp** comp) = 0;
    virtual HRESULT GetFuncDesc(uint32_t index, FUNCDESC** description) = 0;
    virtual HRESULT GetVarDesc(uint32_t index, VARDESC** description) = 0;
    virtual HRESULT GetNames(MEMBERID id, BSTR* names, uint32_t maxNames, uint32_t* count) = 0;
    virtual HRESULT GetRefTypeOfImplType(uint32_t index, uint32_t* reference) = 0;
    virtual HRESULT GetImplTypeFlags(uint32_t index, int32_t* flags) = 0;
    virtual HRESULT GetIDsOfNames(const char16_t* const* names, uint32_t count, MEMBERID* ids) = 0;
    virtual HRESULT Invoke(void* instance, MEMBERID id, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exception, uint32_t* argumentError) = 0;
    virtual HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* text, uint32_t* helpContext, BSTR* helpFile) = 0;
    virtual HRESULT GetDllEntry(MEMBERID id, INVOKEKIND kind, BSTR* dll, BSTR* name, uint16_t* ordinal) = 0;
    virtual HRESULT GetRefTypeInfo(uint32_t reference, ITypeInfo** info) = 0;
    virtual HRESULT AddressOfMember(MEMBERID id, INVOKEKIND kind, void** address) = 0;
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    virtual HRESULT GetMops(MEMBERID id, BSTR* mops) = 0;
    virtual HRESULT GetContainingTypeLib(ITypeLib** library, uint32_t* index) = 0;
    virtual void ReleaseTypeAttr(TYPEATTR* attributes) = 0;
    virtual void ReleaseFuncDesc(FUNCDESC* description) = 0;
    virtual void ReleaseVarDesc(VARDESC* description) = 0;

protected:
    ~ITypeInfo() = default;
};

extern const IID IID_ITypeInfo;

// The type information of an interface of the table; E_POINTER for a null
// out-pointer, TYPE_E_ELEMENTNOTFOUND when the interface is not in the table.
HRESULT CreateTableTypeInfo(const DispatchInterface* table, ITypeInfo** info);
