// The two interfaces through which the drawing platform's automation library
// reaches a Document object: asked for by their ids, and answering without a
// drawing only where that needs none.
#include "automation/objects/AutomationIds.h"
#include "automation/objects/CZrAcadDocument.h"

#include <gtest/gtest.h>

TEST(DocumentSideInterfaces, ADetachedDocumentAnswersOnlyWhatNeedsNoDrawing)
{
    CComObject<CZrAcadDocument>* document = nullptr;
    ASSERT_EQ(CComObject<CZrAcadDocument>::CreateInstance(&document), S_OK);
    CComPtr<IDispatch> held(static_cast<IDispatch*>(document));

    CComPtr<IRetrieveApplication> retrieve;
    ASSERT_EQ(held->QueryInterface(IID_IRetrieveApplication, reinterpret_cast<void**>(&retrieve)), S_OK);
    EXPECT_EQ(retrieve->SetApplicationObject(nullptr), S_OK);
    EXPECT_EQ(retrieve->GetApplicationObject(nullptr), E_INVALIDARG);
    IDispatch* application = held.p; // overwritten by the answer
    EXPECT_EQ(retrieve->GetApplicationObject(&application), S_OK);
    EXPECT_EQ(application, nullptr) << "no program made the Application object here";

    CComPtr<IAcadBaseDatabase> base;
    ASSERT_EQ(held->QueryInterface(IID_IAcadBaseDatabase, reinterpret_cast<void**>(&base)), S_OK);
    CZrDatabase* database = nullptr;
    EXPECT_EQ(base->GetDatabase(&database), E_FAIL);
    GUID classId{};
    EXPECT_EQ(base->GetDocumentClassId(&classId), S_OK);
    EXPECT_EQ(classId, CLSID_AcadDocument);
    EXPECT_EQ(base->GetDocumentClassId(nullptr), E_INVALIDARG);

    // Both lead back to the same object.
    CComPtr<IUnknown> fromRetrieve;
    CComPtr<IUnknown> fromBase;
    ASSERT_EQ(retrieve->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromRetrieve)), S_OK);
    ASSERT_EQ(base->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromBase)), S_OK);
    EXPECT_EQ(fromRetrieve.p, fromBase.p);
}
