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

// One page object: IDispatch over its table. It holds no data but the table's address.
class CZrAcadPreferencesPage : public CComObjectRootEx, public TableDispatchImpl<CZrAcadPreferencesPage>
{
public:
    explicit CZrAcadPreferencesPage(const PreferencesPageTable& table) : m_table(table) {}
    HRESULT InternalQueryInterface(const IID& iid, void** object);

    // Typed access for callers in the process, by property name.
    HRESULT GetProperty(const QString& name, VARIANT* out) const;
    HRESULT PutProperty(const QString& name, const VARIANT& value) const;

private:
    friend class TableDispatchImpl<CZrAcadPreferencesPage>;
    const DispatchInterface* DispatchTable() const { return &m_table.dispatch; }
    HRESULT CallMember(const DispatchMember& member, DispatchCall& call);

    const PreferenceProperty* Find(const QString& name) const;
    const PreferencesPageTable& m_table;
};

// A page table's dispatch rows: Application first, then every row (a get and its
// put share an id), numbered by slot from 0x60020000.
DispatchInterface PreferencesDispatchRows(const QString& name, const IID& iid,
                                          const std::vector<PreferenceProperty>& rows);
