// Storages, streams and lock bytes in memory: a storage's byte form round-trips
// through lock bytes, bad forms are refused, and OleSave/OleLoad go by the
// storage's class through the class table.
#include "platform/com/ComRuntime.h"
#include "platform/com/OleStorage.h"

#include <gtest/gtest.h>

namespace {

// The class the storages here are stamped with and the one RememberingFactory is registered under.
// RememberingObject::GetClassID reports it, which is how it gets into a storage through OleSave.
const CLSID kDrawingClass = GUID::Parse("{9E2EDC8E-81B3-4216-A4CE-17792193F738}");

// Reads from the stream's current position, not from its start, so a caller that has just written
// must seek back to 0 first. A read that comes back short ends the loop.
QByteArray ReadAll(IStream* stream)
{
    QByteArray all;
    // Three bytes force several reads even on small streams: 10 bytes arrive as 3, 3, 3 and 1. A
    // length divisible by three takes one more read, which returns 0.
    char chunk[3];
    uint32_t read = 0;
    do {
        stream->Read(chunk, sizeof chunk, &read);
        // Append just the count read, since after a short read the rest of the chunk still holds
        // bytes of the round before.
        all.append(chunk, qsizetype(read));
    } while (read == sizeof chunk);
    return all;
}

// ASSERT_* returns from the function it stands in, which must return void. A failure here
// therefore marks the test as failed but does not stop the caller.
void WriteStream(IStorage* storage, const char16_t* name, const QByteArray& bytes)
{
    CComPtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE, &stream), S_OK);
    uint32_t written = 0;
    ASSERT_EQ(stream->Write(bytes.constData(), uint32_t(bytes.size()), &written), S_OK);
    EXPECT_EQ(written, uint32_t(bytes.size()));
}

// Takes one storage through its whole life: write streams and class, commit, take the bytes, open
// them from other lock bytes, compare the contents, then commit again and compare the bytes.
TEST(OleStorage, AStorageRoundTripsThroughLockBytesWithItsClassAndStreams)
{
    CComPtr<ILockBytes> bytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(QByteArray(), true, &bytes), S_OK);
    {
        // The storage lives in this inner block, so it is released before the bytes are fetched;
        // the lock bytes outlive it.
        CComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
                  S_OK);
        WriteStream(storage, u"Content", QByteArray("0\nSECTION\n", 10));
        // The length has to be given: a QByteArray made from the bare literal would stop at the
        // first zero and hold one byte instead of 8.
        WriteStream(storage, u"Extent", QByteArray("\x10\0\0\0\x20\0\0\0", 8));
        // A stream without bytes must still be there after reopening, and must not be mistaken for
        // a missing one.
        WriteStream(storage, u"Empty", QByteArray());
        EXPECT_EQ(WriteClassStg(storage, kDrawingClass), S_OK);
        ASSERT_EQ(storage->Commit(STGC_ONLYIFCURRENT), S_OK);
    }
    QByteArray form;
    ASSERT_EQ(GetBytesFromILockBytes(bytes, &form), S_OK);
    EXPECT_TRUE(form.startsWith("ORVELSTG"));

    // The same bytes in other lock bytes (as an OLE frame keeps them).
    CComPtr<ILockBytes> copy;
    // The form becomes the initial content of new lock bytes, so what is opened below can come
    // from nothing but those bytes.
    ASSERT_EQ(CreateILockBytesOnHGlobal(form, true, &copy), S_OK);
    CComPtr<IStorage> opened;
    ASSERT_EQ(StgOpenStorageOnILockBytes(copy, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &opened),
              S_OK);
    CLSID clsid;
    EXPECT_EQ(ReadClassStg(opened, &clsid), S_OK);
    EXPECT_EQ(clsid, kDrawingClass);
    CComPtr<IStream> content;
    ASSERT_EQ(opened->OpenStream(u"Content", STGM_READ | STGM_SHARE_EXCLUSIVE, &content), S_OK);
    STATSTG stat;
    ASSERT_EQ(content->Stat(&stat, 0), S_OK);
    EXPECT_EQ(stat.cbSize, 10u);
    EXPECT_EQ(ReadAll(content), QByteArray("0\nSECTION\n", 10));
    CComPtr<IStream> extent, empty, missing;
    ASSERT_EQ(opened->OpenStream(u"Extent", STGM_READ, &extent), S_OK);
    EXPECT_EQ(ReadAll(extent), QByteArray("\x10\0\0\0\x20\0\0\0", 8));
    ASSERT_EQ(opened->OpenStream(u"Empty", STGM_READ, &empty), S_OK);
    EXPECT_TRUE(ReadAll(empty).isEmpty());
    // A missing stream is told from an empty one by its result code, and the out pointer stays
    // null.
    EXPECT_EQ(opened->OpenStream(u"Missing", STGM_READ, &missing), STG_E_FILENOTFOUND);
    EXPECT_EQ(missing.p, nullptr);
    // Written again, the form is the same bytes.
    ASSERT_EQ(opened->Commit(STGC_DEFAULT), S_OK);
    QByteArray again;
    ASSERT_EQ(GetBytesFromILockBytes(copy, &again), S_OK);
    // Equality needs a form that depends on the contents alone; a varying stream order or a time
    // stamp in it would show up here.
    EXPECT_EQ(again, form);
}

// Builds one good form and damages it in different ways. A refusal must give STG_E_INVALIDHEADER
// and hand out no storage.
TEST(OleStorage, FormsThatAreCutShortOrForeignAreRefused)
{
    CComPtr<ILockBytes> bytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(QByteArray(), true, &bytes), S_OK);
    {
        CComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE, 0, &storage), S_OK);
        WriteStream(storage, u"Content", QByteArray(100, 'x'));
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    QByteArray form;
    ASSERT_EQ(GetBytesFromILockBytes(bytes, &form), S_OK);
    // The signature of a compound file padded to 512 bytes, so a real OLE file is refused as
    // foreign and not merely for being tiny.
    const QByteArray compoundFile = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0');
    QByteArray hugeSize = form;
    // Names are stored as UTF-16 with the low byte first, so the 7 letters of "Content" take 14
    // bytes. The explicit length keeps the zeros between them.
    const qsizetype name = form.indexOf(QByteArray("C\0o\0n\0t\0e\0n\0t\0", 14));
    // indexOf gives -1 when the name is not found, and the index computed from it below would then
    // hit the wrong byte.
    ASSERT_GT(name, 0);
    // The size follows the name directly as eight bytes, low byte first, so offset 7 is its top
    // byte. The size 100 (0x64) becomes 0x7F00000000000064, still positive as a signed number but
    // far beyond the bytes present.
    hugeSize[name + 14 + 7] = '\x7F'; // the high byte of the stream's size
    // In order: nothing at all, one byte too few, one byte too many, another format, and a stream
    // size larger than the data.
    for (const QByteArray& bad : {QByteArray(), form.left(form.size() - 1), form + 'x', compoundFile, hugeSize}) {
        CComPtr<ILockBytes> badBytes;
        ASSERT_EQ(CreateILockBytesOnHGlobal(bad, true, &badBytes), S_OK);
        CComPtr<IStorage> opened;
        EXPECT_EQ(StgOpenStorageOnILockBytes(badBytes, nullptr, STGM_READ, nullptr, 0, &opened), STG_E_INVALIDHEADER)
            << bad.size();
        EXPECT_EQ(opened.p, nullptr);
    }
}

TEST(OleStorage, StreamsSeekGrowAndRefuseWritesWhenOpenedToRead)
{
    CComPtr<IStorage> storage;
    // Without a name the storage lives in memory alone; the named call below shows that a path is
    // refused.
    ASSERT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0,
                               &storage),
              S_OK);
    CComPtr<IStorage> named;
    EXPECT_EQ(StgCreateDocfile(u"/tmp/named", STGM_CREATE, 0, &named), STG_E_INVALIDNAME);
    EXPECT_EQ(named.p, nullptr);
    CComPtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(u"Data", STGM_CREATE | STGM_WRITE, &stream), S_OK);
    CComPtr<IStream> second;
    // Without STGM_CREATE an existing name is an error; the flag is what allows a stream to be
    // replaced.
    EXPECT_EQ(storage->CreateStream(u"Data", STGM_WRITE, &second), STG_E_FILEALREADYEXISTS);
    ASSERT_EQ(stream->SetSize(8), S_OK);
    uint64_t position = 0;
    // Two before the end of 8 bytes is position 6.
    ASSERT_EQ(stream->Seek(-2, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position, 6u);
    // Four bytes from position 6 overwrite the last two and grow the stream to 10. The count
    // pointer may be null.
    ASSERT_EQ(stream->Write("abcd", 4, nullptr), S_OK);
    // The position is now 10, so moving by -20 would land at -10, before the start.
    EXPECT_EQ(stream->Seek(-20, STREAM_SEEK_CUR, &position), STG_E_INVALIDFUNCTION);
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(ReadAll(stream), QByteArray("\0\0\0\0\0\0abcd", 10));

    CComPtr<IStream> reading;
    ASSERT_EQ(storage->OpenStream(u"Data", STGM_READ, &reading), S_OK);
    // Starts at 7 so that the 0 expected below proves the refused write set the count itself.
    uint32_t written = 7;
    EXPECT_EQ(reading->Write("x", 1, &written), STG_E_ACCESSDENIED);
    EXPECT_EQ(written, 0u);
    // The first stream is still open and nothing was committed, yet the second one sees its 10
    // bytes: both work on the same data in the storage.
    EXPECT_EQ(ReadAll(reading).size(), 10);
}

// A class object whose objects load by remembering the "Content" stream.
class RememberingObject final : public IPersistStorage
{
public:
    // Clears the out pointer first, so a refused interface leaves null behind. Success adds a
    // reference that the caller has to release.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = nullptr;
        if (!(iid == IID_IUnknown || iid == IID_IPersist || iid == IID_IPersistStorage))
            return E_NOINTERFACE;
        *object = static_cast<IPersistStorage*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    // Counts but does not delete, because the object is a member of the factory, which itself
    // lives on the test's stack.
    uint32_t Release() override { return --refs; }
    HRESULT GetClassID(CLSID* clsid) override
    {
        *clsid = kDrawingClass;
        return S_OK;
    }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT InitNew(IStorage*) override { return S_OK; }
    // Copies the bytes out and keeps neither storage nor stream. If the stream is missing, that
    // result goes back to the caller and loaded stays as it was.
    HRESULT Load(IStorage* storage) override
    {
        CComPtr<IStream> stream;
        const HRESULT hr = storage->OpenStream(u"Content", STGM_READ | STGM_SHARE_EXCLUSIVE, &stream);
        if (SUCCEEDED(hr))
            loaded = ReadAll(stream);
        return hr;
    }
    HRESULT Save(IStorage* storage, bool) override
    {
        WriteStream(storage, u"Content", QByteArray("saved"));
        return S_OK;
    }
    HRESULT SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }

    QByteArray loaded;
    // Starts at 1 for the factory that owns the object.
    uint32_t refs = 1;
};

// Hands out its one member object instead of creating new ones, so a test can look into the very
// object that OleLoad filled.
class RememberingFactory final : public IClassFactory
{
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = iid == IID_IUnknown || iid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    // Fixed counts, as the factory's lifetime is that of a local variable. This is also why
    // QueryInterface above adds no reference.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT CreateInstance(IUnknown*, const IID& iid, void** object) override
    {
        return made.QueryInterface(iid, object);
    }
    HRESULT LockServer(bool) override { return S_OK; }
    RememberingObject made;
};

TEST(OleStorage, OleSaveWritesTheClassAndOleLoadFindsItsServerOrRefusesAForeignOne)
{
    RememberingFactory factory;
    CComPtr<ILockBytes> bytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(QByteArray(), true, &bytes), S_OK);
    CComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
    // OleSave asks the object for its class, writes that into the storage and lets the object save
    // its stream; the checks below read both back.
    ASSERT_EQ(OleSave(&factory.made, storage, false), S_OK);
    CLSID clsid;
    ASSERT_EQ(ReadClassStg(storage, &clsid), S_OK);
    EXPECT_EQ(clsid, kDrawingClass);

    void* object = nullptr;
    // The storage names its class by now, but nothing is registered under it yet.
    EXPECT_EQ(OleLoad(storage, IID_IPersistStorage, nullptr, &object), REGDB_E_CLASSNOTREG) << "no server registered";
    EXPECT_EQ(object, nullptr);

    uint32_t cookie = 0;
    // The cookie is what CoRevokeClassObject needs at the end to take this local factory out of
    // the class table again.
    ASSERT_EQ(CoRegisterClassObject(kDrawingClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    ASSERT_EQ(OleLoad(storage, IID_IPersistStorage, nullptr, &object), S_OK);
    EXPECT_EQ(object, static_cast<IPersistStorage*>(&factory.made));
    EXPECT_EQ(factory.made.loaded, QByteArray("saved"));
    // Gives back the reference OleLoad returned; the object itself stays, since its Release just
    // counts.
    static_cast<IUnknown*>(object)->Release();

    // The factory is still registered while the storage names another class, so the refusal shows
    // that OleLoad goes by the stored class and not by whichever server is available.
    ASSERT_EQ(WriteClassStg(storage, GUID::Parse("{00020906-0000-0000-C000-000000000046}")), S_OK);
    EXPECT_EQ(OleLoad(storage, IID_IPersistStorage, nullptr, &object), REGDB_E_CLASSNOTREG) << "a foreign class";
    CoRevokeClassObject(cookie);
}

} // namespace
