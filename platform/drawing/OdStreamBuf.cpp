/*
 * Builds single-byte access and range copying on the getBytes, putBytes, seek and length that a
 * concrete stream supplies, and gives streams shared helpers for throwing the usual errors.
 */
#include "platform/drawing/OdStreamBuf.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"

#include <algorithm>
#include <vector>

ODRX_NO_CONS_DEFINE_MEMBERS(OdStreamBuf, OdRxObject)

std::uint8_t OdStreamBuf::getByte()
{
    std::uint8_t value = 0;
    getBytes(&value, 1);
    return value;
}

void OdStreamBuf::putByte(std::uint8_t value)
{
    putBytes(&value, 1);
}

void OdStreamBuf::copyDataTo(OdStreamBuf* destination, std::uint64_t start, std::uint64_t end)
{
    if (!destination)
        throw OdError(eInvalidInput);
    // kToEnd is replaced before the range check, which would otherwise reject it as beyond the
    // end.
    if (end == kToEnd)
        end = length();
    if (start > end || end > length())
        throw OdError(eInvalidInput);
    // This moves the source's position even for an empty range; after a copy it stands at end.
    seek(static_cast<std::int64_t>(start), OdDb::kSeekFromStart);
    std::vector<std::uint8_t> chunk(64 * 1024);
    std::uint64_t remaining = end - start;
    while (remaining > 0) {
        // A range of 150000 bytes goes in pieces of 65536, 65536 and 18928.
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(remaining, chunk.size()));
        getBytes(chunk.data(), n);
        destination->putBytes(chunk.data(), n);
        remaining -= n;
    }
}

void OdStreamBuf::truncate()
{
    throw OdError(eNotImplementedYet);
}

void OdStreamBuf::throwEndOfFile()
{
    throw OdError(eEndOfFile);
}

void OdStreamBuf::throwNotOpenForWrite()
{
    throw OdError(eNotOpenForWrite);
}
