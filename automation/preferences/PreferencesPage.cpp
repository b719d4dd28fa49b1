/*
 * Turns a table of preference rows into an automation object. PreferencesDispatchRows derives the
 * member list clients see, and CallMember takes a client's call back to its row by name, choosing
 * get, put or method from the member's kind. Typed callers enter through GetProperty and
 * PutProperty and meet the same lookup. The page keeps no values, so a read goes to the store each
 * time.
 */
#include "automation/preferences/PreferencesPage.h"

#include "automation/objects/AutomationApplication.h"

DispatchInterface PreferencesDispatchRows(const QString& name, const IID& iid,
                                          const std::vector<PreferenceProperty>& rows)
{
    constexpr DISPID kBase = 0x60020000;
    DispatchInterface dispatch{name, iid, {}};
    DISPID slot = 0;
    dispatch.members.push_back({QStringLiteral("Application"), DISPATCH_PROPERTYGET, 0, 0, kBase + slot++});
    for (const PreferenceProperty& row : rows) {
        // Taken before the slot moves on, so a get and its put share it. A row with an id of its
        // own still uses up slots: after Application at slot 0, a read-write default member with
        // id 0 takes slots 1 and 2, and the next row gets 0x60020003.
        const DISPID id = row.id != 0x7FFFFFFF ? row.id : kBase + slot;
        const QString member = QString::fromLatin1(row.name);
        if (row.method) {
            dispatch.members.push_back({member, DISPATCH_METHOD, row.methodParams, 0, id});
            ++slot;
            continue;
        }
        if (row.get) {
            dispatch.members.push_back({member, DISPATCH_PROPERTYGET, 0, 0, id});
            ++slot;
        }
        if (row.put) {
            dispatch.members.push_back({member, DISPATCH_PROPERTYPUT, 1, 0, id});
            ++slot;
        }
    }
    return dispatch;
}

HRESULT CZrAcadPreferencesPage::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, m_table.iid}, iid, object);
}

const PreferenceProperty* CZrAcadPreferencesPage::Find(const QString& name) const
{
    for (const PreferenceProperty& row : m_table.rows)
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

HRESULT CZrAcadPreferencesPage::GetProperty(const QString& name, VARIANT* out) const
{
    // Application has no row in the tables, so it is answered before the lookup.
    if (name.compare(QLatin1String("Application"), Qt::CaseInsensitive) == 0)
        return ReturnApplicationInto(out);
    const PreferenceProperty* row = Find(name);
    return row && row->get ? row->get(out) : DISP_E_MEMBERNOTFOUND;
}

HRESULT CZrAcadPreferencesPage::PutProperty(const QString& name, const VARIANT& value) const
{
    const PreferenceProperty* row = Find(name);
    return row && row->put ? row->put(value) : DISP_E_MEMBERNOTFOUND;
}

HRESULT CZrAcadPreferencesPage::CallMember(const DispatchMember& member, DispatchCall& call)
{
    if (member.kind == DISPATCH_PROPERTYGET)
        return GetProperty(member.name, call.Out());
    if (member.kind == DISPATCH_PROPERTYPUT)
        return PutProperty(member.name, call.Arg(0));
    const PreferenceProperty* row = Find(member.name);
    return row && row->method ? row->method(call) : DISP_E_MEMBERNOTFOUND;
}
