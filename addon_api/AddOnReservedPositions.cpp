// Positions kept reserved in the table. They answer as the interface always
// has (kError for most), and a few still look a document up or activate one.
#include "addon_api/AddOnErrno.h"
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "platform/drawing/OdDbObjectId.h"

CZrUserIO* CHRTWrapper::GetUserIO2()
{
    return m_document ? static_cast<CZrUserIO*>(&m_document->GetInputEngine()) : nullptr;
}

CZrUserIO* CHRTWrapper::GetUserIO()
{
    return GetUserIO2();
}

CZrView* CHRTWrapper::GetActiveView()
{
    return m_document ? m_document->GetInputPointManager().GetActiveView() : nullptr;
}

CZrDocument* CHRTWrapper::DocumentByNumber(intptr_t number) const
{
    // Documents are numbered in 16 bits; only the low ones of the argument count.
    CZrDocumentManagerImpl* manager = m_owner.GetManager();
    return manager ? manager->FindDocumentByNumber(static_cast<std::int32_t>(number)) : nullptr;
}

int32_t CHRTWrapper::Reserved344(int32_t number, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                                 intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t)
{
    ResetErrno();
    CZrDocument* document = DocumentByNumber(number);
    CZrDocumentManagerImpl* manager = m_owner.GetManager();
    if (document != nullptr && manager != nullptr && !document->GetZrDatabase().isNull() &&
        manager->GetCurrentDocument() != document) {
        try {
            manager->ActivateDocument(document);
        } catch (...) {
        }
    }
    return HRT_ERROR;
}

int32_t CHRTWrapper::Reserved345(int32_t number, intptr_t)
{
    ResetErrno();
    DocumentByNumber(number);
    return HRT_ERROR;
}

int32_t CHRTWrapper::Reserved398(int32_t number, intptr_t, intptr_t)
{
    ResetErrno();
    DocumentByNumber(number);
    return HRT_ERROR;
}

int32_t CHRTWrapper::FindDocumentStubW(const char16_t*, intptr_t number, intptr_t, intptr_t, intptr_t, intptr_t,
                                       intptr_t, intptr_t)
{
    ResetErrno();
    DocumentByNumber(number);
    return HRT_ERROR;
}

int32_t CHRTWrapper::Reserved391(const hrt_name name, intptr_t, intptr_t, intptr_t)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    OdDbObjectId id;
    if (name == nullptr || (name[0] == 0 && name[1] == 0) || CZrAPI::GetObjectId(id, name) != HRT_NORM)
        SetErrno(AddOnErrno::kBadName);
    return HRT_ERROR;
}

int32_t CHRTWrapper::Reserved392(hrt_resbufA**)
{
    // Its wide form always refuses, so the caller's list is never written.
    hrt_resbufW* wide = nullptr;
    return Reserved393(&wide);
}

int32_t CHRTWrapper::Reserved393(hrt_resbufW** list)
{
    ResetErrno();
    if (GetDatabaseIfAny() != nullptr && list != nullptr)
        *list = nullptr;
    return HRT_ERROR;
}
