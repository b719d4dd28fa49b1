#pragma once

// The frame every selection of a set object runs in: the client's filter is
// read before anything is selected, a selection that fails before it selects
// leaves the set as it was, and one that ran drops the set's object filters
// after, since a set keeps the filter of its last selection.

#include "automation/objects/CZrAcadSelectionSets.h"
#include "platform/drawing/OdError.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/render/CZrSelectionSetImpl.h"

// The filter list, freed with the object after the set forgot it.
class SelectionFilterList
{
public:
    SelectionFilterList() = default;
    SelectionFilterList(const SelectionFilterList&) = delete;
    SelectionFilterList& operator=(const SelectionFilterList&) = delete;
    ~SelectionFilterList() { HrtFreeListW(list); }
    hrt_resbufW* list = nullptr;
};

template <class Selection>
HRESULT CZrAcadSelectionSet::SelectThroughFilter(CZrSelectionSetImplPrivate* set, const VARIANT& filterType,
                                                 const VARIANT& filterData, Selection select)
{
    if (!set)
        return E_FAIL;
    SelectionFilterList filter;
    if (const HRESULT hr = BuildSelectionFilter(filterType, filterData, DrawingOf(m_document), &filter.list);
        FAILED(hr))
        return hr;
    try {
        if (const HRESULT hr = select(set, filter.list); FAILED(hr))
            return hr;
    } catch (const OdError&) {
        set->ClearObjectFilters();
        return E_FAIL;
    }
    // The set may have been let go while a prompt waited (its drawing replaced).
    if (IsBound())
        set->ClearObjectFilters();
    return S_OK;
}
