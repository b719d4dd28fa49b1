// The Document object's two views of the document's own main selection set.
#include "automation/objects/CZrAcadDocument.h"

#include "automation/objects/CZrAcadSelectionSets.h"
#include "documents/CZrDocumentImpl.h"

HRESULT CZrAcadDocument::ActiveSelectionSet(IDispatch** set)
{
    if (!set)
        return E_INVALIDARG;
    *set = nullptr;
    auto* document = dynamic_cast<CZrDocumentImpl*>(m_document);
    if (!document)
        return E_FAIL;
    CComPtr<IDispatch> sets;
    if (const HRESULT hr = SelectionSets(&sets); FAILED(hr))
        return hr;
    // Only a set object the collection holds for the main set is handed out.
    CZrAcadSelectionSet* object = m_selectionSets->FindSet(document->GetMainSelectionSet());
    if (!object)
        return E_FAIL;
    return object->QueryInterface(IID_IAcadSelectionSet, reinterpret_cast<void**>(set));
}

HRESULT CZrAcadDocument::PickfirstSelectionSet(IDispatch** set)
{
    if (!set)
        return E_INVALIDARG;
    *set = nullptr;
    auto* document = dynamic_cast<CZrDocumentImpl*>(m_document);
    if (!document)
        return E_FAIL;
    CComObject<CZrAcadSelectionSet>* made = nullptr;
    if (const HRESULT hr = CComObject<CZrAcadSelectionSet>::CreateInstance(&made); FAILED(hr))
        return hr;
    made->AddRef();
    // The document owns its main set: the registry never counts or deletes it.
    made->Init(m_document, document->GetMainSelectionSet());
    const HRESULT hr = made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(set));
    made->Release();
    return hr;
}
