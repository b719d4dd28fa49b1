#pragma once

#include "platform/com/DispatchImpl.h"

#include <QString>

#include <vector>

// One property or method of a page: how it is read, written or called. A page
// keeps nothing; every accessor reaches its store at the moment of the call.
struct PreferenceProperty
{
    const char* name;
    HRESULT (*get)(VARIANT* out) = nullptr;         // null out: E_INVALIDARG, nothing read
    HRESULT (*put)(const VARIANT& value) = nullptr; // null: read-only
    HRESULT (*method)(DispatchCall& call) = nullptr;
    uint8_t methodParams = 0;
    DISPID id = 0x7FFFFFFF; // an id of its own (the default member), else counted by position
};

// A page of the options as clients see it: its interface's name, IID and rows
// in interface order; the dispatch description is built from the same rows.
struct PreferencesPageTable
{
    QString interfaceName;
    IID iid;
    std::vector<PreferenceProperty> rows;
    DispatchInterface dispatch;
};

enum class PreferencesPageKind
{
    Files,
    Display,
    OpenSave,
    Output,
    System,
    User,
    Drafting,
    Selection,
    Profiles
};
inline constexpr int kPreferencesPageCount = 9;

const PreferencesPageTable& PreferencesTable(PreferencesPageKind kind);
// The root's interface: Application and the nine pages, in the root's order.
const DispatchInterface& PreferencesRootInterface();

// IDispatch over a dispatch description that the root and the pages build from their rows.
class PreferencesDispatch : public CComObjectRootEx, public IDispatch
{
public:
    HRESULT GetTypeInfoCount(uint32_t* count) override;
    HRESULT GetTypeInfo(uint32_t index, LCID, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const IID&, const char16_t* const* names, uint32_t count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID id, const IID&, LCID, uint16_t flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   uint32_t* argumentError) override;

protected:
    virtual const DispatchInterface& Description() const = 0;
    virtual HRESULT Call(const DispatchMember& member, DispatchCall& call) = 0;
};

// One page object: IDispatch over its table. It holds no data but the table's address.
class CZrAcadPreferencesPage : public PreferencesDispatch
{
public:
    explicit CZrAcadPreferencesPage(const PreferencesPageTable& table) : m_table(table) {}
    HRESULT InternalQueryInterface(const IID& iid, void** object);

    // Typed access for callers in the process, by property name.
    HRESULT GetProperty(const QString& name, VARIANT* out) const;
    HRESULT PutProperty(const QString& name, const VARIANT& value) const;

protected:
    const DispatchInterface& Description() const override { return m_table.dispatch; }
    HRESULT Call(const DispatchMember& member, DispatchCall& call) override;

private:
    const PreferenceProperty* Find(const QString& name) const;
    const PreferencesPageTable& m_table;
};

// The Application property every page and the root share.
HRESULT PreferencesApplication(VARIANT* out);
// A page table's dispatch rows: Application first, then every row (a get and its
// put share an id), numbered by slot from 0x60020000.
DispatchInterface PreferencesDispatchRows(const QString& name, const IID& iid,
                                          const std::vector<PreferenceProperty>& rows);
