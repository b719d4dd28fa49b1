#pragma once

#include "platform/com/DispatchImpl.h"

#include <memory>
#include <vector>

class OdDbDatabase;
class OxBound;

// A member handler of an automation object that stands for a drawing as a
// whole (its database object, its summary information, its preferences ...).
using OxBoundHandler = HRESULT (*)(OxBound& self, OdDbDatabase& database, DispatchCall& call);

struct OxBoundMember
{
    const char* name;
    uint16_t kind;
    uint8_t params;
    OxBoundHandler handler = nullptr;
    uint8_t optional = 0;
};

// The interface of such an object: its name, IID and members. Item is
// dispatch id 0 and _NewEnum -4, as clients expect of a collection; the
// others are numbered in order and a put shares the id of its get.
class OxBoundInterface
{
public:
    OxBoundInterface(const char* name, const IID& iid, std::vector<OxBoundMember> members);
    const DispatchInterface* Table() const { return &m_table; }
    OxBoundHandler Find(const DispatchMember& member) const;

private:
    DispatchInterface m_table;
    std::vector<OxBoundMember> m_members;
};

// An automation object bound to a drawing's database, not to one of its
// objects; `index` picks an entry of a list the drawing has (a file it
// depends on) where the interface stands for one. Every member reads the
// drawing at the call; once the drawing is gone each answers E_FAIL.
class OxBound : public CComObjectRootEx, public IDispatch
{
public:
    void Bind(OdDbDatabase* database, const OxBoundInterface* type, int index);
    OdDbDatabase* Database() const;
    int Index() const { return m_index; }
    // Asked each time: the object must not keep the program's Application alive.
    CComPtr<IDispatch> Application() const;

    HRESULT InternalQueryInterface(const IID& iid, void** object);
    HRESULT GetTypeInfoCount(uint32_t* count) override;
    HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const IID&, const char16_t* const* names, uint32_t count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID id, const IID&, LCID, uint16_t flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   uint32_t* argumentError) override;

private:
    OdDbDatabase* m_database = nullptr;
    const OxBoundInterface* m_type = nullptr;
    int m_index = -1;
    std::shared_ptr<const bool> m_alive;
};

// A new object of `type` over the database, as IDispatch with one reference
// for the caller; null when it cannot be made.
IDispatch* OxMakeBound(OdDbDatabase* database, const OxBoundInterface& type, int index = -1);
// The same, handed to the caller as the call's result.
HRESULT OxReturnBound(DispatchCall& call, OdDbDatabase* database, const OxBoundInterface& type, int index = -1);

// The member every such object answers: the Application it belongs to.
OxBoundMember OxBoundApplicationMember();
