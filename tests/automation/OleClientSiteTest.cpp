// The client site of an OLE frame: the server's save goes back into the frame
// entity, which follows the object's change of extent; a clean object
// changes nothing.
#include "automation/ole/CZrOleClientSite.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbOle2Frame.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/OleObjectStandIn.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

const CLSID kSheetClass = GUID::Parse("{00020820-0000-0000-C000-000000000046}");

// An edited object: its dirtiness and extent are the test's; a save writes
// one "Content" stream.
class EditedObject final : public OleObjectStandIn
{
public:
    HRESULT GetClassID(CLSID* clsid) override
    {
        *clsid = kSheetClass;
        return S_OK;
    }
    // S_FALSE is a success code as well, so a caller has to compare with S_OK to tell a clean
    // object from a dirty one.
    HRESULT IsDirty() override { return dirty ? S_OK : S_FALSE; }
    HRESULT Save(IStorage* storage, bool) override
    {
        // The smart pointer lets go of the exclusively opened stream on return, so the caller gets
        // the storage back with no stream still open in it.
        CComPtr<IStream> stream;
        storage->CreateStream(u"Content", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, &stream);
        return stream->Write(content.constData(), uint32_t(content.size()), nullptr);
    }

    bool dirty = true;
    QByteArray content = QByteArray("cells");
};

TEST(OleClientSite, TheFrameScalesBySideWithItsCornerAndDirectionsKept)
{
    const OdGePoint3d corner(2, 8, 0);
    const OleFrameCorners straight{corner, OdGePoint3d(12, 8, 0), OdGePoint3d(2, 3, 0), OdGePoint3d(12, 3, 0)};
    // The extent doubles across (2000 / 1000) and stays the same down (500 / 500). The side of 10
    // becomes 20, which moves the right corners from x = 12 to x = 22, while the height stays 5.
    OleFrameCorners scaled = RescaledOleFrame(straight, SIZEL{1000, 500}, SIZEL{2000, 500});
    EXPECT_EQ(scaled.upperLeft, corner);
    EXPECT_EQ(scaled.upperRight, OdGePoint3d(22, 8, 0));
    EXPECT_EQ(scaled.lowerLeft, OdGePoint3d(2, 3, 0));
    EXPECT_EQ(scaled.lowerRight, OdGePoint3d(22, 3, 0));

    // Turned by 30 degrees: only the lengths of the sides change.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    // The two sides have lengths 10 and 5 and stand at right angles, since 10c * 5s - 10s * 5c is
    // 0.
    const OdGeVector3d across(10 * c, 10 * s, 0), down(5 * s, -5 * c, 0);
    const OleFrameCorners turned{corner, corner + across, corner + down, corner + across + down};
    // The factors are now 0.5 across and 2 down, so the sides go from 10 and 5 to 5 and 10.
    scaled = RescaledOleFrame(turned, SIZEL{1000, 500}, SIZEL{500, 1000});
    const OdGeVector3d newAcross = scaled.upperRight - corner, newDown = scaled.lowerLeft - corner;
    EXPECT_NEAR(newAcross.length(), 5, 1e-9);
    EXPECT_NEAR(newDown.length(), 10, 1e-9);
    // A zero cross product also holds for a side turned right round, so the positive dot product
    // after it rules out the reversed direction.
    EXPECT_NEAR(newAcross.x * across.y - newAcross.y * across.x, 0, 1e-9) << "the same direction";
    EXPECT_GT(newAcross.x * across.x + newAcross.y * across.y, 0);
    EXPECT_NEAR(newDown.x * down.y - newDown.y * down.x, 0, 1e-9);

    // A base side of zero or less gives no ratio. In the second pair the width alone would give a
    // factor of 2, yet the right corners stay, so one unusable side stops the scaling of both.
    for (const SIZEL& base : {SIZEL{0, 500}, SIZEL{1000, -1}}) {
        scaled = RescaledOleFrame(straight, base, SIZEL{2000, 500});
        EXPECT_EQ(scaled.upperRight, straight.upperRight) << "no starting side to scale from";
        EXPECT_EQ(scaled.lowerRight, straight.lowerRight);
    }
}

class OleClientSiteSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        db = host.createDatabase(true);
        OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
        frame->setCorners(OdGePoint3d(0, 5, 0), OdGePoint3d(10, 0, 0));
        // Marker bytes, by which a test can tell an untouched document from a rewritten one.
        frame->setCompoundDocument({1, 2, 3});
        frameId =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(frame);
        // CreateInstance hands out an object with a count of zero, so the fixture takes its own
        // reference, which TearDown gives back.
        ASSERT_EQ(CComObject<CZrOleClientSite>::CreateInstance(&site), S_OK);
        site->AddRef();
        site->SetObject(&object, frameId);
        site->SetExtent(1000, 500);
    }
    void TearDown() override
    {
        // The site goes first so that the object's count can be checked, and the database goes
        // before the library that it depends on is shut down.
        site->Release();
        EXPECT_EQ(object.refs, 1u) << "the site let go of its object";
        db.release();
        odUninitialize();
    }
    // Opens the frame anew for each check, so the answer shows what the last save left behind.
    OdDbOle2FramePtr Frame() { return OdDbOle2Frame::cast(frameId.openObject()); }

    OdStaticRxObject<OdDbHostAppServices> host;
    OdDbDatabasePtr db;
    OdDbObjectId frameId;
    EditedObject object;
    CComObject<CZrOleClientSite>* site = nullptr;
};

TEST_F(OleClientSiteSave, ASaveWritesTheObjectIntoTheFrameAndTheNewExtentBecomesTheBase)
{
    object.extent = SIZEL{2000, 500};
    EXPECT_EQ(site->SaveObject(), S_OK);
    EXPECT_EQ(Frame()->upperLeft(), OdGePoint3d(0, 5, 0));
    EXPECT_EQ(Frame()->lowerRight(), OdGePoint3d(20, 0, 0));
    // The frame holds a storage of the object's class with its content.
    const std::vector<std::uint8_t>& document = Frame()->compoundDocument();
    CComPtr<ILockBytes> bytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(
                  QByteArray(reinterpret_cast<const char*>(document.data()), qsizetype(document.size())), true, &bytes),
              S_OK);
    CComPtr<IStorage> storage;
    ASSERT_EQ(StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READ, nullptr, 0, &storage), S_OK);
    CLSID clsid;
    ASSERT_EQ(ReadClassStg(storage, &clsid), S_OK);
    EXPECT_EQ(clsid, kSheetClass);
    CComPtr<IStream> content;
    ASSERT_EQ(storage->OpenStream(u"Content", STGM_READ, &content), S_OK);
    char read[8] = {};
    uint32_t count = 0;
    content->Read(read, sizeof read, &count);
    EXPECT_EQ(QByteArray(read, qsizetype(count)), QByteArray("cells"));

    // Saved again at the same extent, the frame is not scaled a second time.
    EXPECT_EQ(site->SaveObject(), S_OK);
    // The first save made 2000 the base, so the factor is now 1. With 1000 still as the base, the
    // corner would move on to x = 40.
    EXPECT_EQ(Frame()->lowerRight(), OdGePoint3d(20, 0, 0));
}

TEST_F(OleClientSiteSave, ACleanObjectsSaveChangesNothingAndTheSiteAnswersItsFixedResults)
{
    object.dirty = false;
    // The extent differs from the base as well, which shows that a clean object skips the scaling
    // and not just the writing.
    object.extent = SIZEL{2000, 500};
    EXPECT_EQ(site->SaveObject(), S_OK);
    EXPECT_EQ(Frame()->compoundDocument(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Frame()->lowerRight(), OdGePoint3d(10, 0, 0));

    // Not null, so the checks can see that a refused call still clears its out pointer. The values
    // are compared and not followed.
    IMoniker* moniker = reinterpret_cast<IMoniker*>(0x1);
    IOleContainer* container = reinterpret_cast<IOleContainer*>(0x1);
    EXPECT_EQ(site->GetMoniker(0, OLEWHICHMK_OBJFULL, &moniker), E_NOTIMPL);
    EXPECT_EQ(moniker, nullptr);
    EXPECT_EQ(site->GetContainer(&container), E_NOTIMPL);
    EXPECT_EQ(container, nullptr);
    EXPECT_EQ(site->ShowObject(), S_OK);
    EXPECT_EQ(site->OnShowWindow(true), S_OK);
    EXPECT_EQ(site->RequestNewObjectLayout(), E_NOTIMPL);
}

} // namespace
