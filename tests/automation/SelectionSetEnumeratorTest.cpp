// The enumerators of a selection set and of the collection refuse a null out
// pointer with E_POINTER once the set is bound (an unbound set says E_FAIL
// first), and hand out a snapshot otherwise.
#include "automation/objects/CZrAcadSelectionSets.h"
#include "platform/com/Enumerators.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "tests/support/QuietProgramDrawings.h"
#include "tests/support/RegistryDocument.h"

#include <gtest/gtest.h>

namespace {

// Builds a drawing with two lines in memory, puts them into a set and drives the set's and the
// collection's enumerators directly, without a client. The order of the checks matters: the set
// object is first asked while unbound, then bound with Init and asked again with a null pointer,
// and only then for a real enumerator. The set is emptied before that enumerator is read, so what
// comes out can only be the snapshot.
TEST(SelectionSetEnumerators, ANullOutPointerIsRefusedAndAnotherGetsTheSetAsItIs)
{
    QuietProgramDrawings program;
    CZrDatabaseImpl* database = program.drawings.NewDatabase();
    RegistryDocument document;
    document.AttachDatabase(OdRxObjectPtr(database));
    CZrSelectionSetImplPrivate* set = CreateSelectionSetImpl(&document, 0);
    document.Sets().Add(set);
    {
        // Opened for writing inside a block of its own, so the smart pointer closes it before the
        // enumerators are used.
        OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        for (int i = 0; i < 2; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setEndPoint(OdGePoint3d(10, i, 0));
            set->Append(space->appendOdDbEntity(line), false);
        }
    }
    CComObject<CZrAcadSelectionSet>* object = nullptr;
    ASSERT_EQ(CComObject<CZrAcadSelectionSet>::CreateInstance(&object), S_OK);
    // CreateInstance hands the object out with a reference count of zero; this reference keeps it
    // alive until the Release at the end.
    object->AddRef();
    CComObject<CZrAcadSelectionSets>* collection = nullptr;
    ASSERT_EQ(CComObject<CZrAcadSelectionSets>::CreateInstance(&collection), S_OK);
    collection->AddRef();

    EXPECT_EQ(object->NewEnum(nullptr), E_FAIL) << "an unbound set fails before the pointer is looked at";
    object->Init(&document, set);
    EXPECT_EQ(object->NewEnum(nullptr), E_POINTER);
    EXPECT_EQ(collection->NewEnum(nullptr), E_POINTER);

    IUnknown* enumerator = nullptr;
    ASSERT_EQ(object->NewEnum(&enumerator), S_OK);
    CComPtr<IEnumVARIANT> items;
    ASSERT_EQ(enumerator->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items)), S_OK);
    // The query took a reference of its own, so the one from NewEnum is given back here.
    enumerator->Release();
    set->Clear(); // the snapshot keeps what the set held
    VARIANT got[3];
    uint32_t fetched = 0;
    // Asking for three when two are held fills two and answers S_FALSE, which means fewer than
    // requested, not a failure.
    EXPECT_EQ(items->Next(3, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    for (uint32_t i = 0; i < fetched; ++i) {
        EXPECT_EQ(got[i].vt, VT_DISPATCH);
        // Each fetched variant holds a reference to its entity that the caller must let go.
        VariantClear(&got[i]);
    }

    object->Init(nullptr, nullptr);
    object->Release();
    collection->Release();
}

} // namespace
