#pragma once

#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdStreamBuf.h"
#include "platform/drawing/OdString.h"

#include <cstdint>

class OdDbDatabase;

// Binary filing of objects and undo records. Reads are strictly sequential:
// what is written must be read back in the same order and kinds.
class OdDbDwgFiler : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbDwgFiler);

public:
    enum FilerType
    {
        kFileFiler = 0,
        kCopyFiler = 1,
        kUndoFiler = 2,
        kBagFiler = 3,
        kIdXlateFiler = 4,
        kPageFiler = 5,
        kDeepCloneFiler = 6,
        kIdFiler = 7,
        kPurgeFiler = 8,
        kWblockCloneFiler = 9
    };

    virtual FilerType filerType() const = 0;
    virtual OdDbDatabase* database() const { return nullptr; }
    virtual int dwgVersion() const { return 29; }
    virtual std::uint64_t tell() const = 0;
    virtual void seek(std::int64_t offset, OdDb::FilerSeekType whence) = 0;

    virtual void* rdAddress() = 0;
    virtual bool rdBool() = 0;
    virtual std::int8_t rdInt8() = 0;
    virtual std::uint8_t rdUInt8() = 0;
    virtual std::int16_t rdInt16() = 0;
    virtual std::int32_t rdInt32() = 0;
    virtual std::int64_t rdInt64() = 0;
    virtual double rdDouble() = 0;
    virtual OdString rdString() = 0;
    virtual void rdBytes(void* buffer, std::uint32_t count) = 0;
    virtual OdGePoint2d rdPoint2d() = 0;
    virtual OdGePoint3d rdPoint3d() = 0;
    virtual OdGeVector3d rdVector3d() = 0;
    virtual OdDbObjectId rdSoftPointerId() = 0;
    virtual OdDbObjectId rdHardPointerId() = 0;
    virtual OdDbObjectId rdSoftOwnershipId() = 0;
    virtual OdDbObjectId rdHardOwnershipId() = 0;
    virtual OdDbHandle rdDbHandle() = 0;

    virtual void wrAddress(const void* value) = 0;
    virtual void wrBool(bool value) = 0;
    virtual void wrInt8(std::int8_t value) = 0;
    virtual void wrUInt8(std::uint8_t value) = 0;
    virtual void wrInt16(std::int16_t value) = 0;
    virtual void wrInt32(std::int32_t value) = 0;
    virtual void wrInt64(std::int64_t value) = 0;
    virtual void wrDouble(double value) = 0;
    virtual void wrString(const OdString& value) = 0;
    virtual void wrBytes(const void* buffer, std::uint32_t count) = 0;
    virtual void wrPoint2d(const OdGePoint2d& value) = 0;
    virtual void wrPoint3d(const OdGePoint3d& value) = 0;
    virtual void wrVector3d(const OdGeVector3d& value) = 0;
    virtual void wrSoftPointerId(const OdDbObjectId& value) = 0;
    virtual void wrHardPointerId(const OdDbObjectId& value) = 0;
    virtual void wrSoftOwnershipId(const OdDbObjectId& value) = 0;
    virtual void wrHardOwnershipId(const OdDbObjectId& value) = 0;
    virtual void wrDbHandle(const OdDbHandle& value) = 0;

    // Reference-tracking filers (id, purge, wblock clone) collect ids here.
    virtual void addReference(const OdDbObjectId& /*id*/, int /*referenceType*/) {}
};
using OdDbDwgFilerPtr = OdSmartPtr<OdDbDwgFiler>;

// The value members a concrete filer overrides, all of them: a filer stores
// every kind, so the list is declared once for each.
#define OD_DWG_FILER_VALUE_OVERRIDES                                                                                   \
    void* rdAddress() override;                                                                                        \
    bool rdBool() override;                                                                                            \
    std::int8_t rdInt8() override;                                                                                     \
    std::uint8_t rdUInt8() override;                                                                                   \
    std::int16_t rdInt16() override;                                                                                   \
    std::int32_t rdInt32() override;                                                                                   \
    std::int64_t rdInt64() override;                                                                                   \
    double rdDouble() override;                                                                                        \
    OdString rdString() override;                                                                                      \
    void rdBytes(void* buffer, std::uint32_t count) override;                                                          \
    OdGePoint2d rdPoint2d() override;                                                                                  \
    OdGePoint3d rdPoint3d() override;                                                                                  \
    OdGeVector3d rdVector3d() override;                                                                                \
    OdDbObjectId rdSoftPointerId() override;                                                                           \
    OdDbObjectId rdHardPointerId() override;                                                                           \
    OdDbObjectId rdSoftOwnershipId() override;                                                                         \
    OdDbObjectId rdHardOwnershipId() override;                                                                         \
    OdDbHandle rdDbHandle() override;                                                                                  \
    void wrAddress(const void* value) override;                                                                        \
    void wrBool(bool value) override;                                                                                  \
    void wrInt8(std::int8_t value) override;                                                                           \
    void wrUInt8(std::uint8_t value) override;                                                                         \
    void wrInt16(std::int16_t value) override;                                                                         \
    void wrInt32(std::int32_t value) override;                                                                         \
    void wrInt64(std::int64_t value) override;                                                                         \
    void wrDouble(double value) override;                                                                              \
    void wrString(const OdString& value) override;                                                                     \
    void wrBytes(const void* buffer, std::uint32_t count) override;                                                    \
    void wrPoint2d(const OdGePoint2d& value) override;                                                                 \
    void wrPoint3d(const OdGePoint3d& value) override;                                                                 \
    void wrVector3d(const OdGeVector3d& value) override;                                                               \
    void wrSoftPointerId(const OdDbObjectId& value) override;                                                          \
    void wrHardPointerId(const OdDbObjectId& value) override;                                                          \
    void wrSoftOwnershipId(const OdDbObjectId& value) override;                                                        \
    void wrHardOwnershipId(const OdDbObjectId& value) override;                                                        \
    void wrDbHandle(const OdDbHandle& value) override;

// A filer over a byte stream in this program's own binary layout: little
// endian, strings as a 32-bit count of UTF-16 units then the units, ids as
// their 64-bit run-time number. Nothing is tagged, so a reader that
// disagrees with the writer about kinds or order reads garbage after it.
class OdDbMemoryFiler : public OdDbDwgFiler
{
    ODRX_DECLARE_MEMBERS(OdDbMemoryFiler);

public:
    // A filer over a new empty memory stream.
    static OdSmartPtr<OdDbMemoryFiler> createObject(FilerType type = kCopyFiler, OdDbDatabase* db = nullptr);
    // A filer over `stream` (kept by reference).
    static OdSmartPtr<OdDbMemoryFiler> createObject(OdStreamBuf* stream, FilerType type = kCopyFiler,
                                                    OdDbDatabase* db = nullptr);

    OdDbMemoryFiler() = default;
    OdStreamBuf* stream() const { return m_stream.get(); }
    void setStream(OdStreamBuf* stream) { m_stream = stream; }
    void setFilerType(FilerType type) { m_type = type; }
    void setDatabase(OdDbDatabase* db) { m_db = db; }

    FilerType filerType() const override { return m_type; }
    OdDbDatabase* database() const override { return m_db; }
    std::uint64_t tell() const override;
    void seek(std::int64_t offset, OdDb::FilerSeekType whence) override;

    OD_DWG_FILER_VALUE_OVERRIDES

protected:
    // Every read and write passes here, so a subclass can bound them.
    virtual void readRaw(void* buffer, std::uint32_t count);
    virtual void writeRaw(const void* buffer, std::uint32_t count);

private:
    OdStreamBufPtr m_stream;
    FilerType m_type = kCopyFiler;
    OdDbDatabase* m_db = nullptr;
};
using OdDbMemoryFilerPtr = OdSmartPtr<OdDbMemoryFiler>;

// An undo filer whose records are framed: each record is stored with its
// payload length, so a reader that stops early in a record, or skips it,
// still finds the next record where it starts.
//
// Writing:  beginRecord(); wr...(); endRecord();
// Reading:  while (nextRecord()) { rd...(); }   // unread rest is skipped
// Reading past the end of the current record throws OdError(eEndOfFile)
// and never reaches into the next one.
class OdDbUndoFiler : public OdDbMemoryFiler
{
    ODRX_DECLARE_MEMBERS(OdDbUndoFiler);

public:
    static OdSmartPtr<OdDbUndoFiler> createObject(OdDbDatabase* db = nullptr);
    // A filer reading or appending to `stream`'s framed records.
    static OdSmartPtr<OdDbUndoFiler> createObject(OdStreamBuf* stream, OdDbDatabase* db = nullptr);

    // Starts a record at the end of the stream. Records do not nest: a second
    // beginRecord before endRecord throws OdError(eInvalidInput).
    void beginRecord();
    // Closes the open record; without one it throws OdError(eInvalidInput).
    void endRecord();
    bool isRecordOpen() const { return m_writing; }

    // Moves to the next record, skipping what is left of the current one;
    // false at the end of the stream.
    bool nextRecord();
    // Skips what is left of the current record.
    void skipRest();
    // Bytes left unread in the current record.
    std::uint32_t remainingInRecord() const;
    // Back to before the first record.
    void rewindRecords();
    // Number of complete records in the stream.
    std::uint32_t numRecords() const;

protected:
    void readRaw(void* buffer, std::uint32_t count) override;
    void writeRaw(const void* buffer, std::uint32_t count) override;

private:
    bool m_writing = false;
    std::uint64_t m_lengthAt = 0;
    bool m_reading = false;
    std::uint64_t m_recordEnd = 0;
};
using OdDbUndoFilerPtr = OdSmartPtr<OdDbUndoFiler>;
