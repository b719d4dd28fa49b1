#pragma once

#include "platform/com/ComObjects.h"

#include <QByteArray>

// Structured storage in memory: streams, storages of named streams with a
// class id, and lock bytes that hold a storage's bytes.
//
// The byte form of a storage (what lock bytes, an OLE frame or a clipboard
// entry hold), all numbers little-endian:
//   "ORVELSTG" (8 bytes), the form's version (uint32, 1),
//   the class id (uint32, uint16, uint16, 8 bytes),
//   the number of streams (uint32), then for each stream in name order:
//   the name's length in UTF-16 units (uint32), the name (UTF-16LE),
//   the size (uint64) and the bytes.
// Anything else, a compound file of another program included, is no storage
// of this form (STG_E_INVALIDHEADER).

extern const IID IID_ISequentialStream;
extern const IID IID_IStream;
extern const IID IID_IStorage;
extern const IID IID_ILockBytes;
extern const IID IID_IPersist;
extern const IID IID_IPersistStorage;

inline constexpr HRESULT STG_E_INVALIDFUNCTION = HRESULT(0x80030001u);
inline constexpr HRESULT STG_E_FILENOTFOUND = HRESULT(0x80030002u);
inline constexpr HRESULT STG_E_ACCESSDENIED = HRESULT(0x80030005u);
inline constexpr HRESULT STG_E_INVALIDPOINTER = HRESULT(0x80030009u);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = HRESULT(0x80030050u);
inline constexpr HRESULT STG_E_MEDIUMFULL = HRESULT(0x80030070u);
inline constexpr HRESULT STG_E_INVALIDNAME = HRESULT(0x800300FCu);
inline constexpr HRESULT CO_E_ALREADYINITIALIZED = HRESULT(0x800401F1u);

inline constexpr uint32_t STGM_READ = 0x0;
inline constexpr uint32_t STGM_WRITE = 0x1;
inline constexpr uint32_t STGM_READWRITE = 0x2;
inline constexpr uint32_t STGM_SHARE_EXCLUSIVE = 0x10;
inline constexpr uint32_t STGM_CREATE = 0x1000;
inline constexpr uint32_t STGM_DELETEONRELEASE = 0x04000000;
inline constexpr uint32_t STGC_DEFAULT = 0;
inline constexpr uint32_t STGC_ONLYIFCURRENT = 2;
inline constexpr uint32_t STREAM_SEEK_SET = 0;
inline constexpr uint32_t STREAM_SEEK_CUR = 1;
inline constexpr uint32_t STREAM_SEEK_END = 2;
inline constexpr uint32_t STGTY_STORAGE = 1;
inline constexpr uint32_t STGTY_STREAM = 2;
inline constexpr uint32_t STGTY_LOCKBYTES = 3;

struct STATSTG
{
    QString name;
    uint32_t type = 0;
    uint64_t cbSize = 0;
    CLSID clsid;
};

struct ISequentialStream : IUnknown
{
    virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* read) = 0;
    virtual HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) = 0;

protected:
    ~ISequentialStream() = default;
};

struct IStream : ISequentialStream
{
    virtual HRESULT Seek(int64_t offset, uint32_t origin, uint64_t* position) = 0;
    virtual HRESULT SetSize(uint64_t size) = 0;
    virtual HRESULT Commit(uint32_t flags) = 0;
    virtual HRESULT Stat(STATSTG* stat, uint32_t flags) = 0;

protected:
    ~IStream() = default;
};

struct ILockBytes : IUnknown
{
    virtual HRESULT ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read) = 0;
    virtual HRESULT WriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written) = 0;
    virtual HRESULT Flush() = 0;
    virtual HRESULT SetSize(uint64_t size) = 0;
    virtual HRESULT Stat(STATSTG* stat, uint32_t flags) = 0;

protected:
    ~ILockBytes() = default;
};

struct IStorage : IUnknown
{
    virtual HRESULT CreateStream(const char16_t* name, uint32_t mode, IStream** stream) = 0;
    virtual HRESULT OpenStream(const char16_t* name, uint32_t mode, IStream** stream) = 0;
    virtual HRESULT DestroyElement(const char16_t* name) = 0;
    virtual HRESULT Commit(uint32_t flags) = 0;
    virtual HRESULT SetClass(const CLSID& clsid) = 0;
    virtual HRESULT Stat(STATSTG* stat, uint32_t flags) = 0;

protected:
    ~IStorage() = default;
};

struct IPersist : IUnknown
{
    virtual HRESULT GetClassID(CLSID* clsid) = 0;

protected:
    ~IPersist() = default;
};

struct IPersistStorage : IPersist
{
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT InitNew(IStorage* storage) = 0;
    virtual HRESULT Load(IStorage* storage) = 0;
    virtual HRESULT Save(IStorage* storage, bool sameAsLoad) = 0;
    virtual HRESULT SaveCompleted(IStorage* storage) = 0;
    virtual HRESULT HandsOffStorage() = 0;

protected:
    ~IPersistStorage() = default;
};

// Lock bytes over a byte block of their own; `initial` is copied in.
HRESULT CreateILockBytesOnHGlobal(const QByteArray& initial, bool deleteOnRelease, ILockBytes** lockBytes);
// All bytes the lock bytes hold.
HRESULT GetBytesFromILockBytes(ILockBytes* lockBytes, QByteArray* bytes);

// A new empty storage. With no lock bytes (StgCreateDocfile with no name)
// it lives in memory only and goes with its last reference.
HRESULT StgCreateDocfile(const char16_t* name, uint32_t mode, uint32_t reserved, IStorage** storage);
// A new empty storage whose commits write its byte form into `lockBytes`.
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* lockBytes, uint32_t mode, uint32_t reserved, IStorage** storage);
// The storage whose byte form `lockBytes` hold; commits write it back.
HRESULT StgOpenStorageOnILockBytes(ILockBytes* lockBytes, IStorage* priority, uint32_t mode, void* exclude,
                                   uint32_t reserved, IStorage** storage);

HRESULT ReadClassStg(IStorage* storage, CLSID* clsid);
HRESULT WriteClassStg(IStorage* storage, const CLSID& clsid);

// Writes the object's class into the storage, then lets the object save
// itself there, and commits.
HRESULT OleSave(IPersistStorage* object, IStorage* storage, bool sameAsLoad);
// Makes an object of the storage's class through the class table and loads
// it from the storage. A class no server registered gives REGDB_E_CLASSNOTREG.
HRESULT OleLoad(IStorage* storage, const IID& iid, IUnknown* clientSite, void** object);
