#pragma once

#include "automation/preferences/PreferencesPage.h"

// The Preferences root: the nine pages, made with the root and held with one
// reference each until it goes; every read of a page hands out the same object.
class CZrAcadPreferences : public CComObjectRootEx, public TableDispatchImpl<CZrAcadPreferences>
{
public:
    HRESULT FinalConstruct();
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);

    // The page with a reference for the caller; E_INVALIDARG for a null out.
    HRESULT GetPage(PreferencesPageKind kind, IDispatch** page) const;

private:
    friend class TableDispatchImpl<CZrAcadPreferences>;
    static const DispatchInterface* DispatchTable();
    HRESULT CallMember(const DispatchMember& member, DispatchCall& call);

    IDispatch* m_pages[kPreferencesPageCount] = {}; // one reference each
};

// Makes a Preferences root with one reference for the caller (the Application
// object registers this as its factory).
HRESULT CreateAutomationPreferences(IDispatch** root);
