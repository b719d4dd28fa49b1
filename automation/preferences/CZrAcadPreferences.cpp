/*
 * Implements the Preferences root as a dispatch object whose members are Application and the nine
 * pages. FinalConstruct makes the pages up front, CallMember finds a page's index by its name, and
 * GetPage hands out the held object at that index.
 */
#include "automation/preferences/CZrAcadPreferences.h"

#include "automation/objects/AutomationApplication.h"

namespace {

const IID IID_IAcadPreferences = GUID::Parse("{F28FCDC3-BC4B-4AF6-BEE1-4471DA10ECE4}");

// The root's members after Application, in the order of its page pointers.
const char* const kPageNames[kPreferencesPageCount] = {"Files", "Display",  "OpenSave",  "Output",  "System",
                                                       "User",  "Drafting", "Selection", "Profiles"};

const DispatchInterface& RootInterface()
{
    // Built once, on first use. The rows supply the member names; their getter is a stub because
    // CallMember answers the reads itself.
    static const DispatchInterface root = [] {
        std::vector<PreferenceProperty> rows;
        for (const char* name : kPageNames)
            rows.push_back(PreferenceProperty{name, [](VARIANT*) { return E_NOTIMPL; }});
        return PreferencesDispatchRows(QStringLiteral("IAcadPreferences"), IID_IAcadPreferences, rows);
    }();
    return root;
}

} // namespace

HRESULT CZrAcadPreferences::FinalConstruct()
{
    // The index serves as page kind, array slot and position in kPageNames, so the three orders
    // have to change together.
    for (int i = 0; i < kPreferencesPageCount; ++i) {
        CComObject<CZrAcadPreferencesPage>* page = nullptr;
        const HRESULT hr =
            CComObject<CZrAcadPreferencesPage>::CreateInstance(&page, PreferencesTable(PreferencesPageKind(i)));
        if (FAILED(hr))
            return hr; // the pages already made go with the root
        page->AddRef();
        m_pages[i] = page;
    }
    return S_OK;
}

void CZrAcadPreferences::FinalRelease()
{
    for (IDispatch*& page : m_pages) {
        // Slots are null from the point where FinalConstruct stopped early.
        if (page)
            page->Release();
        page = nullptr;
    }
}

HRESULT CZrAcadPreferences::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadPreferences}, iid, object);
}

HRESULT CZrAcadPreferences::GetPage(PreferencesPageKind kind, IDispatch** page) const
{
    if (!page)
        return E_INVALIDARG;
    // `kind` indexes the array unchecked and must lie below kPreferencesPageCount.
    IDispatch* held = m_pages[int(kind)];
    *page = nullptr;
    return held ? held->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(page)) : E_FAIL;
}

const DispatchInterface* CZrAcadPreferences::DispatchTable()
{
    return &RootInterface();
}

HRESULT CZrAcadPreferences::CallMember(const DispatchMember& member, DispatchCall& call)
{
    if (member.name == QLatin1String("Application"))
        return ReturnApplicationInto(call.Out());
    for (int i = 0; i < kPreferencesPageCount; ++i) {
        // "Display" matches at i = 1 and so returns m_pages[1].
        if (member.name != QLatin1String(kPageNames[i]))
            continue;
        IDispatch* page = nullptr;
        const HRESULT hr = GetPage(PreferencesPageKind(i), &page);
        if (SUCCEEDED(hr)) {
            // The result is cleared only once the page is in hand, so a failed GetPage leaves it
            // as it was.
            VariantClear(call.Out());
            call.Out()->vt = VT_DISPATCH;
            call.Out()->pdispVal = page; // the reference goes to the caller
        }
        return hr;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CreateAutomationPreferences(IDispatch** root)
{
    if (!root)
        return E_INVALIDARG;
    *root = nullptr;
    CComObject<CZrAcadPreferences>* made = nullptr;
    const HRESULT hr = CComObject<CZrAcadPreferences>::CreateInstance(&made);
    if (FAILED(hr))
        return hr;
    // A new object starts with no references; this one becomes the caller's.
    made->AddRef();
    *root = made;
    return S_OK;
}
