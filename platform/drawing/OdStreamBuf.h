#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

#include <cstdint>

class OdStreamBuf;
using OdStreamBufPtr = OdSmartPtr<OdStreamBuf>;

namespace OdDb {
enum FilerSeekType
{
    kSeekFromStart = 0,
    kSeekFromCurrent = 1,
    kSeekFromEnd = 2
};
} // namespace OdDb

// A byte stream. Reading past the end throws OdError(eEndOfFile); writing a
// read-only stream throws OdError(eNotOpenForWrite).
class OdStreamBuf : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdStreamBuf);

public:
    virtual OdString fileName() { return OdString(); }
    virtual std::uint64_t length() = 0;
    virtual std::uint64_t tell() = 0;
    // Answers the new position; a position outside [0, length] throws
    // OdError(eInvalidInput) and leaves the position unchanged.
    virtual std::uint64_t seek(std::int64_t offset, OdDb::FilerSeekType whence) = 0;
    virtual bool isEof() { return tell() >= length(); }
    virtual void rewind() { seek(0, OdDb::kSeekFromStart); }
    virtual std::uint8_t getByte();
    virtual void getBytes(void* buffer, std::uint32_t count) = 0;
    virtual void putByte(std::uint8_t value);
    virtual void putBytes(const void* buffer, std::uint32_t count) = 0;
    static constexpr std::uint64_t kToEnd = ~std::uint64_t(0);
    // Copies the bytes [start, end) of this stream (end kToEnd: to the stream's
    // end) into `destination` at its current position. start == end copies
    // nothing; a range outside the stream throws OdError(eInvalidInput).
    virtual void copyDataTo(OdStreamBuf* destination, std::uint64_t start = 0, std::uint64_t end = kToEnd);
    // Cuts the stream at the current position; streams that cannot throw
    // OdError(eNotImplementedYet).
    virtual void truncate();

protected:
    [[noreturn]] static void throwEndOfFile();
    [[noreturn]] static void throwNotOpenForWrite();
};
