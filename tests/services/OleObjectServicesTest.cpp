#include "services/CZrSystemServicesImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbOle2Frame.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/OleObject.h"
#include "tests/services/TestApplication.h"
#include "tests/support/OleObjectStandIn.h"

#include <gtest/gtest.h>

namespace {

// The whole request is kept rather than its text alone, because the caption and the buttons are
// checked too.
class BoxRecorder : public CZrUserDialogs
{
public:
    std::optional<MessageBoxButton> ShowMessageBox(const MessageBoxRequest& request) override
    {
        boxes << request;
        return MessageBoxButton::Ok;
    }
    std::optional<QString> AskDrawingPassword(const QString&) override { return std::nullopt; }
    int RunFileDialog(const FileDialogRequest&, QStringList*) override { return OdRoadResult::kCancel; }
    QList<MessageBoxRequest> boxes;
};

std::vector<std::uint8_t> CompoundDocument()
{
    // All zero but for the eight-byte compound file signature. That is enough for a launch to get
    // past the storage and end in the warning about the server, whereas bytes without the
    // signature fail earlier and show no box.
    std::vector<std::uint8_t> document(1536, 0);
    const std::uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(signature), std::end(signature), document.begin());
    return document;
}

const CLSID kServedClass = GUID::Parse("{3F2C0E11-5B7A-4C1D-9E0F-7A6B5C4D3E2F}");

// A storage of this program's form holding one stream, of class `clsid`.
std::vector<std::uint8_t> StoredObject(const CLSID& clsid)
{
    CComPtr<ILockBytes> bytes;
    CreateILockBytesOnHGlobal(QByteArray(), true, &bytes);
    {
        // The block releases the stream and the storage before the bytes are copied out. The class
        // is set and the commit made last, so the copy holds both the "old" content and the class
        // id.
        CComPtr<IStorage> storage;
        StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage);
        CComPtr<IStream> stream;
        storage->CreateStream(u"Content", STGM_CREATE | STGM_WRITE, &stream);
        stream->Write("old", 3, nullptr);
        storage->SetClass(clsid);
        storage->Commit(STGC_DEFAULT);
    }
    QByteArray form;
    GetBytesFromILockBytes(bytes, &form);
    return std::vector<std::uint8_t>(form.begin(), form.end());
}

// The server of kServedClass: one object that records how it is opened and
// saves "new" when asked.
class ServedObject final : public OleObjectStandIn, public IClassFactory
{
public:
    // The object is its own class factory: CreateInstance comes back here, so every "new" instance
    // is this one object and the test can inspect it directly. The cast selects the IClassFactory
    // base, whose address may differ from that of the OLE interfaces.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!(iid == IID_IClassFactory))
            return OleObjectStandIn::QueryInterface(iid, object);
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // Both bases declare AddRef and Release; these overrides send them to one shared count,
    // whichever interface the caller holds.
    uint32_t AddRef() override { return OleObjectStandIn::AddRef(); }
    uint32_t Release() override { return OleObjectStandIn::Release(); }
    HRESULT CreateInstance(IUnknown*, const IID& iid, void** object) override { return QueryInterface(iid, object); }
    HRESULT LockServer(bool) override { return S_OK; }

    HRESULT SetClientSite(IOleClientSite* given) override
    {
        site = CComPtr<IOleClientSite>(given);
        return S_OK;
    }
    HRESULT SetHostNames(const char16_t* application, const char16_t* object) override
    {
        calls << QStringLiteral("SetHostNames %1|%2").arg(QString::fromUtf16(application), QString::fromUtf16(object));
        return S_OK;
    }
    HRESULT DoVerb(int32_t verb, MSG*, IOleClientSite* active, int32_t, quintptr, const RECT*) override
    {
        // The word "site" is logged only if the site passed with the verb is the one given to
        // SetClientSite earlier; a null or different site gives "other".
        calls << QStringLiteral("DoVerb %1 %2").arg(verb).arg(active && active == site.p ? "site" : "other");
        return S_OK;
    }
    HRESULT GetClassID(CLSID* clsid) override
    {
        *clsid = kServedClass;
        return S_OK;
    }
    HRESULT Load(IStorage* storage) override
    {
        CComPtr<IStream> stream;
        const HRESULT hr = storage->OpenStream(u"Content", STGM_READ, &stream);
        char text[8] = {};
        uint32_t read = 0;
        // When the stream cannot be opened the pointer is null, so the read is skipped, `read`
        // stays 0 and the log shows "Load " with nothing after it.
        if (SUCCEEDED(hr))
            stream->Read(text, sizeof text, &read);
        calls << QStringLiteral("Load ") + QString::fromLatin1(text, qsizetype(read));
        return hr;
    }
    HRESULT Save(IStorage* storage, bool) override
    {
        CComPtr<IStream> stream;
        // STGM_CREATE replaces the stream that is already there, so the storage ends up with "new"
        // in place of "old".
        storage->CreateStream(u"Content", STGM_CREATE | STGM_WRITE, &stream);
        return stream->Write("new", 3, nullptr);
    }

    QStringList calls;
    CComPtr<IOleClientSite> site;
};

class OleObjectServicesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override
    {
        odInitialize(nullptr);
        db = host.createDatabase(true);
        services.SetLinks(nullptr, nullptr, &dialogs, nullptr);
    }
    void TearDown() override
    {
        // The member's own destructor would run after TearDown, that is after the library had shut
        // down, so the database is released here first.
        db.release();
        odUninitialize();
    }

    OdDbObjectId Append(OdDbEntity* entity)
    {
        return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(entity);
    }
    OdDbObjectId AppendFrame(const std::vector<std::uint8_t>& document)
    {
        OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
        frame->setCompoundDocument(document);
        return Append(frame.get());
    }

    OdStaticRxObject<OdDbHostAppServices> host;
    OdDbDatabasePtr db;
    BoxRecorder dialogs;
    CZrSystemServicesImpl services;
};

// True means that the id led to an OLE frame, not that a server ran: both launches here fail and
// still answer true. Compare the false for a null or erased id below.
TEST_F(OleObjectServicesTest, AFrameWhoseServerCannotRunHereWarnsOnceAndAnswersTrue)
{
    EXPECT_TRUE(services.LaunchOleServer(AppendFrame(CompoundDocument())));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Failed to launch server application."));
    EXPECT_EQ(dialogs.boxes[0].caption, QCoreApplication::applicationName());
    EXPECT_EQ(dialogs.boxes[0].buttons, QList<MessageBoxButton>{MessageBoxButton::Ok});

    // A document that is no compound file fails in the storage: silently.
    EXPECT_TRUE(services.LaunchOleServer(AppendFrame(std::vector<std::uint8_t>(40, 7))));
    EXPECT_EQ(dialogs.boxes.size(), 1);
}

TEST_F(OleObjectServicesTest, AServedObjectOpensWithTheDrawingsNamesAndItsSaveReturnsIntoTheFrame)
{
    // With no class registered yet the launch fails with one box. The count staying at 1 after the
    // next launch then shows that it succeeded.
    EXPECT_TRUE(services.LaunchOleServer(AppendFrame(StoredObject(kServedClass))));
    ASSERT_EQ(dialogs.boxes.size(), 1) << "no server yet";

    ServedObject server;
    uint32_t cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kServedClass, static_cast<IClassFactory*>(&server), CLSCTX_LOCAL_SERVER,
                                    REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    db->setFilename(OdString(u"/plans/site.dxf"));
    const OdDbObjectId frameId = AppendFrame(StoredObject(kServedClass));
    {
        OdDbOle2FramePtr frame = OdDbOle2Frame::cast(frameId.openObject(OdDb::kForWrite));
        // The upper left is (0, 5) and the lower right (10, 0), so the frame starts 10 wide and 5
        // high.
        frame->setCorners(OdGePoint3d(0, 5, 0), OdGePoint3d(10, 0, 0));
    }
    EXPECT_TRUE(services.LaunchOleServer(frameId));
    EXPECT_EQ(dialogs.boxes.size(), 1);
    // The content is loaded first, then the names are given, then the verb runs. Only the last
    // part of the drawing's path is passed on: "/plans/site.dxf" becomes "site.dxf".
    EXPECT_EQ(server.calls, (QStringList{QStringLiteral("Load old"), QStringLiteral("SetHostNames Orvel|site.dxf"),
                                         QStringLiteral("DoVerb -1 site")}));
    ASSERT_NE(server.site.p, nullptr);

    // The server saves at a wider extent: the frame holds the new data and widens.
    server.extent = SIZEL{2000, 500};
    EXPECT_EQ(server.site->SaveObject(), S_OK);
    OdDbOle2FramePtr frame = OdDbOle2Frame::cast(frameId.openObject());
    // The lower right moves from x = 10 to x = 20 while its y stays 0. At height 5 that gives a 20
    // by 5 frame, the same 4 to 1 shape as the extent of 2000 by 500.
    EXPECT_EQ(frame->lowerRight(), OdGePoint3d(20, 0, 0));
    server.calls.clear();
    CComPtr<ILockBytes> bytes;
    const std::vector<std::uint8_t>& document = frame->compoundDocument();
    CreateILockBytesOnHGlobal(QByteArray(reinterpret_cast<const char*>(document.data()), qsizetype(document.size())),
                              true, &bytes);
    CComPtr<IStorage> storage;
    ASSERT_EQ(StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READ, nullptr, 0, &storage), S_OK);
    server.Load(storage);
    EXPECT_EQ(server.calls, QStringList{QStringLiteral("Load new")});
    // The registration refers to `server`, a local of this test, so it must be revoked before the
    // function ends or later launches would reach a destroyed object.
    server.site.Reset();
    CoRevokeClassObject(cookie);
}

TEST_F(OleObjectServicesTest, NoObjectIsFalseAndAnotherKindOfObjectIsAnError)
{
    EXPECT_FALSE(services.LaunchOleServer(OdDbObjectId()));
    const OdDbObjectId erased = AppendFrame(CompoundDocument());
    // The id itself is still not null after the erase, so this is a different path to false from
    // the empty id above.
    erased.openObject(OdDb::kForWrite)->erase();
    EXPECT_FALSE(services.LaunchOleServer(erased));
    EXPECT_TRUE(dialogs.boxes.isEmpty());

    OdDbLinePtr line = OdDbLine::createObject();
    const OdDbObjectId lineId = Append(line.get());
    // A live object of the wrong class is a caller's mistake and throws, unlike a missing object,
    // which quietly gives false.
    EXPECT_THROW(services.LaunchOleServer(lineId), OdError_NotThatKindOfClass);
}

TEST_F(OleObjectServicesTest, NothingIsCopiedAsAnEmbeddedObjectWithoutAServer)
{
    // With no server to offer an embedded object, the copy must answer false for a null first
    // argument and an empty database pointer.
    EXPECT_EQ(services.GetOleServer(), nullptr);
    EXPECT_FALSE(services.CopyAsOleObject(nullptr, OdSmartPtr<CZrDatabase>(), 100, 50));
}

} // namespace
