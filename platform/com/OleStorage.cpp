/*
 * Implements structured storage in memory: a flat set of named streams and a class id, which can
 * be written to and read from one byte form held by lock bytes. Streams share their byte blocks
 * with the storage, so a write shows there at once, but it reaches the lock bytes only when the
 * storage is committed. Opening a storage parses the whole form into fresh blocks. OleSave and
 * OleLoad sit on top: the first records an object's class beside its data, the second uses that
 * class to create the object again and load it.
 */
#include "platform/com/OleStorage.h"

#include "platform/com/ComRuntime.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

const IID IID_ISequentialStream = GUID::Parse("{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");
const IID IID_IStream = GUID::Parse("{0000000C-0000-0000-C000-000000000046}");
const IID IID_IStorage = GUID::Parse("{0000000B-0000-0000-C000-000000000046}");
const IID IID_ILockBytes = GUID::Parse("{0000000A-0000-0000-C000-000000000046}");
const IID IID_IPersist = GUID::Parse("{0000010C-0000-0000-C000-000000000046}");
const IID IID_IPersistStorage = GUID::Parse("{0000010A-0000-0000-C000-000000000046}");

namespace {

// Form writes these two at the front and ReadForm checks them before anything else; after a change
// to either, bytes written earlier are refused with STG_E_INVALIDHEADER.
constexpr char kStorageMagic[8] = {'O', 'R', 'V', 'E', 'L', 'S', 'T', 'G'};
constexpr uint32_t kStorageFormVersion = 1;

using Bytes = std::shared_ptr<QByteArray>;

// Grows or shrinks a block; bytes it gains are zeros.
void ResizeZeroed(QByteArray& bytes, qsizetype size)
{
    // The old size has to be taken before the resize, because QByteArray leaves the bytes it gains
    // uninitialized and the memset must start exactly there.
    const qsizetype old = bytes.size();
    bytes.resize(size);
    if (size > old)
        std::memset(bytes.data() + old, 0, size_t(size - old));
}

bool Writable(uint32_t mode)
{
    // The low two bits of a mode hold the access: 0 reads, 1 writes, 2 does both. Flags such as
    // STGM_CREATE lie outside the mask and do not affect the answer.
    return (mode & 0x3) == STGM_WRITE || (mode & 0x3) == STGM_READWRITE;
}

// A stream over bytes that its storage also holds: what is written is the
// storage's at once.
class MemoryStream final : public RefCounted<IStream>
{
public:
    MemoryStream(Bytes bytes, QString name, bool writable)
        : m_bytes(std::move(bytes)), m_name(std::move(name)), m_writable(writable)
    {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return HandOutInterface<IStream>(this, {IID_ISequentialStream, IID_IStream}, iid, object);
    }
    HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override
    {
        if (!buffer && count)
            return STG_E_INVALIDPOINTER;
        const qsizetype size = m_bytes->size();
        // The position may lie beyond the end after a Seek or a shrinking SetSize; the test keeps
        // the unsigned subtraction from wrapping and gives 0 bytes instead.
        const uint64_t available = m_position < uint64_t(size) ? uint64_t(size) - m_position : 0;
        const uint32_t taken = uint32_t(std::min<uint64_t>(count, available));
        if (taken)
            std::memcpy(buffer, m_bytes->constData() + m_position, taken);
        m_position += taken;
        if (read)
            *read = taken;
        // A short read is no error: with 10 bytes, position 6 and count 8 it copies 4, moves to 10
        // and answers S_FALSE. Callers must look at the count, since SUCCEEDED accepts S_FALSE
        // too.
        return taken < count ? S_FALSE : S_OK;
    }
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) override
    {
        if (written)
            *written = 0;
        if (!m_writable)
            return STG_E_ACCESSDENIED;
        if (!buffer && count)
            return STG_E_INVALIDPOINTER;
        // Checked before anything changes, so a refused write leaves the bytes and the position as
        // they were. The sum is made in 64 bits and the end is capped at INT32_MAX.
        const uint64_t end = m_position + count;
        if (end > uint64_t(INT32_MAX))
            return STG_E_MEDIUMFULL;
        // Growing fills any gap with zeros: with 10 bytes, position 12 and count 4 the block
        // becomes 16 long, bytes 10 and 11 are zero and the data starts at 12.
        if (end > uint64_t(m_bytes->size()))
            ResizeZeroed(*m_bytes, qsizetype(end));
        if (count)
            std::memcpy(m_bytes->data() + m_position, buffer, count);
        m_position = end;
        if (written)
            *written = count;
        return S_OK;
    }
    HRESULT Seek(int64_t offset, uint32_t origin, uint64_t* position) override
    {
        int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = int64_t(m_position);
            break;
        case STREAM_SEEK_END:
            base = int64_t(m_bytes->size());
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        // Only positions before the start are refused, and then the old one stays. In a 10-byte
        // stream, -4 from the end gives 6 and -11 fails; +5 from the end gives 15, which is
        // allowed and does not grow the stream.
        if (base + offset < 0)
            return STG_E_INVALIDFUNCTION;
        m_position = uint64_t(base + offset);
        if (position)
            *position = m_position;
        return S_OK;
    }
    HRESULT SetSize(uint64_t size) override
    {
        if (!m_writable)
            return STG_E_ACCESSDENIED;
        if (size > uint64_t(INT32_MAX))
            return STG_E_MEDIUMFULL;
        // The position is left alone, even when the stream is cut to end before it.
        ResizeZeroed(*m_bytes, qsizetype(size));
        return S_OK;
    }
    // Writes are already in the shared block, so there is nothing to flush here; the storage's own
    // Commit carries them on to the lock bytes.
    HRESULT Commit(uint32_t) override { return S_OK; }
    HRESULT Stat(STATSTG* stat, uint32_t) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = STATSTG{m_name, STGTY_STREAM, uint64_t(m_bytes->size()), CLSID()};
        return S_OK;
    }

private:
    // Shared ownership keeps an open stream usable after its storage is released or its element
    // destroyed; its bytes are then just no longer part of any storage.
    Bytes m_bytes;
    QString m_name;
    bool m_writable;
    // Belongs to this stream object: two streams opened on the same name share bytes but move
    // independently.
    uint64_t m_position = 0;
};

// A growable byte array addressed by offset, with no position of its own. Unlike a stream it owns
// its bytes alone, so others get at them through ReadAt or a copy.
class MemoryLockBytes final : public RefCounted<ILockBytes>
{
public:
    explicit MemoryLockBytes(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return HandOutInterface<ILockBytes>(this, {IID_ILockBytes}, iid, object);
    }
    HRESULT ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read) override
    {
        const uint64_t size = uint64_t(m_bytes.size());
        const uint32_t taken = offset < size ? uint32_t(std::min<uint64_t>(count, size - offset)) : 0;
        if (taken)
            std::memcpy(buffer, m_bytes.constData() + offset, taken);
        if (read)
            *read = taken;
        // Unlike the stream's Read, a short read also answers S_OK; only the count given back
        // tells how much arrived.
        return S_OK;
    }
    HRESULT WriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written) override
    {
        if (offset + count > uint64_t(INT32_MAX))
            return STG_E_MEDIUMFULL;
        // Writing past the end grows the array first, with zeros in any gap between the old end
        // and the offset.
        if (offset + count > uint64_t(m_bytes.size()))
            ResizeZeroed(m_bytes, qsizetype(offset + count));
        if (count)
            std::memcpy(m_bytes.data() + offset, buffer, count);
        if (written)
            *written = count;
        return S_OK;
    }
    HRESULT Flush() override { return S_OK; }
    HRESULT SetSize(uint64_t size) override
    {
        if (size > uint64_t(INT32_MAX))
            return STG_E_MEDIUMFULL;
        ResizeZeroed(m_bytes, qsizetype(size));
        return S_OK;
    }
    HRESULT Stat(STATSTG* stat, uint32_t) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = STATSTG{QString(), STGTY_LOCKBYTES, uint64_t(m_bytes.size()), CLSID()};
        return S_OK;
    }

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The byte order is fixed to little-endian so that the form is the same on every machine;
// FormReader converts back the same way.
void PutUint32(QByteArray& out, uint32_t value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    out.append(raw, 4);
}

void PutUint64(QByteArray& out, uint64_t value)
{
    char raw[8];
    qToLittleEndian(value, raw);
    out.append(raw, 8);
}

// Reads the byte form front to back; every read checks what is left.
class FormReader
{
public:
    explicit FormReader(const QByteArray& bytes) : m_bytes(bytes) {}
    // Hands out a pointer into the form itself, not a copy, so it must be used while the form is
    // alive and unchanged. The check compares with what is left instead of adding to m_at, so a
    // huge count cannot overflow it; on failure the reading place does not move.
    bool Take(qsizetype count, const char** data)
    {
        if (count < 0 || m_bytes.size() - m_at < count)
            return false;
        *data = m_bytes.constData() + m_at;
        m_at += count;
        return true;
    }
    bool Uint32(uint32_t* value)
    {
        const char* data = nullptr;
        if (!Take(4, &data))
            return false;
        *value = qFromLittleEndian<uint32_t>(data);
        return true;
    }
    bool Uint64(uint64_t* value)
    {
        const char* data = nullptr;
        if (!Take(8, &data))
            return false;
        *value = qFromLittleEndian<uint64_t>(data);
        return true;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    // A reference, so the array given to the constructor must outlive the reader.
    const QByteArray& m_bytes;
    qsizetype m_at = 0;
};

// Holds the streams by name and optionally the lock bytes they are committed to. Releasing it does
// not commit: changes made since the last Commit are then lost to the lock bytes.
class MemoryStorage final : public RefCounted<IStorage>
{
public:
    MemoryStorage(ILockBytes* lockBytes, uint32_t mode) : m_lockBytes(lockBytes), m_mode(mode)
    {
        // The storage holds its own reference, so the caller may release the lock bytes first; the
        // destructor gives it back. A scratch storage has none, hence the null tests.
        if (m_lockBytes)
            m_lockBytes->AddRef();
    }
    ~MemoryStorage() override
    {
        if (m_lockBytes)
            m_lockBytes->Release();
    }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return HandOutInterface<IStorage>(this, {IID_IStorage}, iid, object);
    }
    HRESULT CreateStream(const char16_t* name, uint32_t mode, IStream** stream) override
    {
        if (!stream)
            return STG_E_INVALIDPOINTER;
        *stream = nullptr;
        if (!name || !*name)
            return STG_E_INVALIDNAME;
        if (!Writable(m_mode))
            return STG_E_ACCESSDENIED;
        const QString key = QString::fromUtf16(name);
        auto found = m_streams.find(key);
        if (found != m_streams.end() && !(mode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        Bytes bytes = std::make_shared<QByteArray>();
        // With STGM_CREATE an existing name gets a fresh, empty block instead of being cleared in
        // place, so streams opened earlier keep the old bytes and no longer write into this
        // storage.
        m_streams[key] = bytes;
        *stream = new MemoryStream(bytes, key, true);
        return S_OK;
    }
    HRESULT OpenStream(const char16_t* name, uint32_t mode, IStream** stream) override
    {
        if (!stream)
            return STG_E_INVALIDPOINTER;
        *stream = nullptr;
        if (!name)
            return STG_E_INVALIDNAME;
        auto found = m_streams.find(QString::fromUtf16(name));
        if (found == m_streams.end())
            return STG_E_FILENOTFOUND;
        // A stream may not be opened with more access than the storage has, while a read-only
        // stream on a writable storage is fine.
        if (Writable(mode) && !Writable(m_mode))
            return STG_E_ACCESSDENIED;
        *stream = new MemoryStream(found->second, found->first, Writable(mode));
        return S_OK;
    }
    HRESULT DestroyElement(const char16_t* name) override
    {
        if (!name)
            return STG_E_INVALIDNAME;
        // Drops only the storage's share of the block; streams still open on it go on working, but
        // the next Commit leaves the element out.
        return m_streams.erase(QString::fromUtf16(name)) ? S_OK : STG_E_FILENOTFOUND;
    }
    HRESULT Commit(uint32_t) override
    {
        // Without lock bytes, or in a storage opened for reading, there is nowhere to write, and
        // that counts as success.
        if (!m_lockBytes || !Writable(m_mode))
            return S_OK;
        // The whole form replaces what the lock bytes held.
        const QByteArray form = Form();
        uint32_t written = 0;
        // The size is set first because an earlier, longer form would otherwise leave its tail
        // behind the new one, and ReadForm refuses bytes after the last stream.
        HRESULT hr = m_lockBytes->SetSize(uint64_t(form.size()));
        if (SUCCEEDED(hr))
            hr = m_lockBytes->WriteAt(0, form.constData(), uint32_t(form.size()), &written);
        return FAILED(hr) ? hr : m_lockBytes->Flush();
    }
    HRESULT SetClass(const CLSID& clsid) override
    {
        m_clsid = clsid;
        return S_OK;
    }
    HRESULT Stat(STATSTG* stat, uint32_t) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = STATSTG{QString(), STGTY_STORAGE, 0, m_clsid};
        return S_OK;
    }

    // Layout: 8 bytes of magic, 4 of version, 16 of class id, 4 of stream count, then for each
    // stream the name length in UTF-16 units, the name, a 64-bit size and the bytes. An empty
    // storage takes 32 bytes; a stream "A" of 3 bytes adds 4 + 2 + 8 + 3 = 17. Any change here
    // must be matched in ReadForm.
    QByteArray Form() const
    {
        QByteArray out(kStorageMagic, sizeof kStorageMagic);
        PutUint32(out, kStorageFormVersion);
        PutUint32(out, m_clsid.data1);
        char small[2];
        qToLittleEndian(m_clsid.data2, small);
        out.append(small, 2);
        qToLittleEndian(m_clsid.data3, small);
        out.append(small, 2);
        out.append(reinterpret_cast<const char*>(m_clsid.data4), 8);
        PutUint32(out, uint32_t(m_streams.size()));
        // The map is sorted by name, so the same contents give the same form whatever order the
        // streams were created in.
        for (const auto& [name, bytes] : m_streams) {
            PutUint32(out, uint32_t(name.size()));
            for (QChar c : name) {
                qToLittleEndian(c.unicode(), small);
                out.append(small, 2);
            }
            PutUint64(out, uint64_t(bytes->size()));
            out.append(*bytes);
        }
        return out;
    }

    // Parses into locals and replaces the members only at the end, so a form refused halfway
    // leaves the storage as it was. Fields must be read in exactly the order Form writes them.
    HRESULT ReadForm(const QByteArray& form)
    {
        FormReader reader(form);
        const char* data = nullptr;
        uint32_t version = 0, count = 0;
        if (!reader.Take(sizeof kStorageMagic, &data) || std::memcmp(data, kStorageMagic, sizeof kStorageMagic) != 0 ||
            !reader.Uint32(&version) || version != kStorageFormVersion)
            return STG_E_INVALIDHEADER;
        CLSID clsid;
        // The four bytes taken here are the two 16-bit parts of the class id, split just below.
        if (!reader.Uint32(&clsid.data1) || !reader.Take(4, &data))
            return STG_E_INVALIDHEADER;
        clsid.data2 = qFromLittleEndian<uint16_t>(data);
        clsid.data3 = qFromLittleEndian<uint16_t>(data + 2);
        if (!reader.Take(8, &data))
            return STG_E_INVALIDHEADER;
        std::memcpy(clsid.data4, data, 8);
        if (!reader.Uint32(&count))
            return STG_E_INVALIDHEADER;
        std::map<QString, Bytes> streams;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t length = 0;
            uint64_t size = 0;
            // Empty names and names over 1024 units are refused before any memory is set aside for
            // them; the length counts units, so twice as many bytes are taken.
            if (!reader.Uint32(&length) || length == 0 || length > 1024 || !reader.Take(qsizetype(length) * 2, &data))
                return STG_E_INVALIDHEADER;
            QString name(qsizetype(length), Qt::Uninitialized);
            for (uint32_t c = 0; c < length; ++c)
                name[qsizetype(c)] = QChar(qFromLittleEndian<uint16_t>(data + 2 * c));
            // The bound is tested before the cast, so a 64-bit size from the form cannot turn into
            // a negative or cut-off count.
            if (!reader.Uint64(&size) || size > uint64_t(INT32_MAX) || !reader.Take(qsizetype(size), &data))
                return STG_E_INVALIDHEADER;
            // emplace does not overwrite: a second stream of the same name makes the whole form
            // invalid instead of hiding the first.
            if (!streams.emplace(name, std::make_shared<QByteArray>(data, qsizetype(size))).second)
                return STG_E_INVALIDHEADER;
        }
        if (!reader.AtEnd())
            return STG_E_INVALIDHEADER;
        m_clsid = clsid;
        m_streams = std::move(streams);
        return S_OK;
    }

private:
    // Null for a scratch storage, else a counted reference.
    ILockBytes* m_lockBytes;
    // The access given when the storage was made; it decides whether streams can be created or
    // opened for writing and whether Commit writes.
    uint32_t m_mode;
    CLSID m_clsid;
    std::map<QString, Bytes> m_streams;
};

} // namespace

HRESULT CreateILockBytesOnHGlobal(const QByteArray& initial, bool, ILockBytes** lockBytes)
{
    if (!lockBytes)
        return E_INVALIDARG;
    *lockBytes = new (std::nothrow) MemoryLockBytes(initial);
    return *lockBytes ? S_OK : E_OUTOFMEMORY;
}

// Works through the interface alone, so it serves any ILockBytes: Stat gives the size to read and
// ReadAt fills a copy. The output is set only on success.
HRESULT GetBytesFromILockBytes(ILockBytes* lockBytes, QByteArray* bytes)
{
    if (!lockBytes || !bytes)
        return E_INVALIDARG;
    STATSTG stat;
    HRESULT hr = lockBytes->Stat(&stat, 0);
    if (FAILED(hr))
        return hr;
    // Keeps the size within what the 32-bit count of ReadAt can carry.
    if (stat.cbSize > uint64_t(INT32_MAX))
        return STG_E_MEDIUMFULL;
    QByteArray out(qsizetype(stat.cbSize), Qt::Uninitialized);
    uint32_t read = 0;
    hr = lockBytes->ReadAt(0, out.data(), uint32_t(out.size()), &read);
    if (FAILED(hr))
        return hr;
    // ReadAt may deliver less than asked and still succeed; cutting to the count read drops the
    // uninitialized rest.
    out.resize(qsizetype(read));
    *bytes = out;
    return S_OK;
}

HRESULT StgCreateDocfile(const char16_t* name, uint32_t mode, uint32_t, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    // Only the unnamed scratch storage exists here; files on disk are no storages.
    if (name)
        return STG_E_INVALIDNAME;
    *storage = new (std::nothrow) MemoryStorage(nullptr, mode);
    return *storage ? S_OK : E_OUTOFMEMORY;
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* lockBytes, uint32_t mode, uint32_t, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (!lockBytes)
        return STG_E_INVALIDPOINTER;
    auto* made = new (std::nothrow) MemoryStorage(lockBytes, mode);
    if (!made)
        return E_OUTOFMEMORY;
    // The new, empty storage is what the lock bytes hold from now on.
    const HRESULT hr = made->Commit(STGC_DEFAULT);
    if (FAILED(hr)) {
        // Destroys the half-made storage, which also gives back its reference on the lock bytes;
        // the caller's pointer stays null.
        made->Release();
        return hr;
    }
    *storage = made;
    return S_OK;
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* lockBytes, IStorage*, uint32_t mode, void*, uint32_t, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (!lockBytes)
        return STG_E_INVALIDPOINTER;
    QByteArray form;
    // The form is copied out and parsed once; later changes to the lock bytes do not show in a
    // storage already open.
    HRESULT hr = GetBytesFromILockBytes(lockBytes, &form);
    if (FAILED(hr))
        return hr;
    auto* made = new (std::nothrow) MemoryStorage(lockBytes, mode);
    if (!made)
        return E_OUTOFMEMORY;
    hr = made->ReadForm(form);
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    *storage = made;
    return S_OK;
}

HRESULT ReadClassStg(IStorage* storage, CLSID* clsid)
{
    if (!storage || !clsid)
        return E_INVALIDARG;
    STATSTG stat;
    const HRESULT hr = storage->Stat(&stat, 0);
    if (SUCCEEDED(hr))
        *clsid = stat.clsid;
    return hr;
}

HRESULT WriteClassStg(IStorage* storage, const CLSID& clsid)
{
    return storage ? storage->SetClass(clsid) : E_INVALIDARG;
}

// The class goes in before the data because OleLoad needs it to know what to create. Commit comes
// last and only if both steps succeeded, so a failed save never reaches the lock bytes through
// this call.
HRESULT OleSave(IPersistStorage* object, IStorage* storage, bool sameAsLoad)
{
    if (!object || !storage)
        return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = object->GetClassID(&clsid);
    if (SUCCEEDED(hr))
        hr = WriteClassStg(storage, clsid);
    if (SUCCEEDED(hr))
        hr = object->Save(storage, sameAsLoad);
    if (SUCCEEDED(hr))
        hr = storage->Commit(STGC_DEFAULT);
    return hr;
}

// Reverses OleSave: reads the class from the storage, creates an object of it, has it load itself
// and then asks it for the interface wanted.
HRESULT OleLoad(IStorage* storage, const IID& iid, IUnknown*, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (!storage)
        return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = ReadClassStg(storage, &clsid);
    if (FAILED(hr))
        return hr;
    CComPtr<IPersistStorage> persist;
    void* made = nullptr;
    // Asked for as IPersistStorage, not as the caller's interface, because loading comes first;
    // the cast from void* below is right only for this IID.
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IPersistStorage, &made);
    if (FAILED(hr))
        return hr;
    // Attach takes over the reference CoCreateInstance gave, without adding one, so the object is
    // released on each return from here on.
    persist.Attach(static_cast<IPersistStorage*>(made));
    hr = persist->Load(storage);
    if (FAILED(hr))
        return hr;
    // The caller gets a reference of its own; persist drops the loading one on return, so if the
    // interface is refused the object goes away.
    return persist->QueryInterface(iid, object);
}
