// The Document object's two interfaces for the drawing platform's automation
// library: the Application object and the document's drawing database.
#include "automation/objects/AutomationApplication.h"
#include "automation/objects/AutomationIds.h"
#include "automation/objects/CZrAcadDocument.h"
#include "platform/kernel/CZrDatabase.h"

const IID IID_IAcadBaseDatabase = GUID::Parse("{CD3EB5B8-F3FC-48C2-84EE-954EFC4D4208}");

// The argument is accepted and dropped: GetApplicationObject reads the Application from
// GetZrAcadApplicationDispatch, so there is nothing to store here.
HRESULT CZrAcadDocument::SetApplicationObject(IUnknown*)
{
    return S_OK;
}

HRESULT CZrAcadDocument::GetApplicationObject(IDispatch** application)
{
    if (!application)
        return E_INVALIDARG;
    *application = GetZrAcadApplicationDispatch();
    return S_OK;
}

HRESULT CZrAcadDocument::SetDatabaseObject(IUnknown*)
{
    return S_OK;
}

// The attachment is tested first, so a detached object answers E_FAIL even when `database` is null
// as well. On either failure nothing is written to the caller's pointer.
HRESULT CZrAcadDocument::GetDatabase(CZrDatabase** database)
{
    if (!m_document)
        return E_FAIL;
    if (!database)
        return E_INVALIDARG;
    *database = Database();
    return S_OK;
}

HRESULT CZrAcadDocument::GetDocumentClassId(GUID* classId)
{
    if (!classId)
        return E_INVALIDARG;
    *classId = CLSID_AcadDocument;
    return S_OK;
}
