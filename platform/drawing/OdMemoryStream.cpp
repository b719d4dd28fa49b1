/*
 * Provides two byte streams that share one seek rule: one over a vector that grows as it is
 * written, one over a block the caller supplies. Both keep a position that reads and writes
 * advance, and every path that moves it leaves it between 0 and the length. Bounds are tested
 * before bytes are copied, so the copies can index straight from the position.
 */
#include "platform/drawing/OdMemoryStream.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <cstring>

ODRX_CONS_DEFINE_MEMBERS(OdMemoryStream, OdStreamBuf)
ODRX_CONS_DEFINE_MEMBERS(OdFlatMemStream, OdStreamBuf)

namespace {

std::uint64_t seekTarget(std::int64_t offset, OdDb::FilerSeekType whence, std::uint64_t position, std::uint64_t length)
{
    std::int64_t base = 0;
    if (whence == OdDb::kSeekFromCurrent)
        base = static_cast<std::int64_t>(position);
    else if (whence == OdDb::kSeekFromEnd)
        base = static_cast<std::int64_t>(length);
    // With length 10 and position 4, an offset of -4 from the current position gives 0, and an
    // offset of 1 from the end gives 11, which throws. Landing exactly on the length is allowed,
    // so that appending can start there.
    const std::int64_t target = base + offset;
    if (target < 0 || static_cast<std::uint64_t>(target) > length)
        throw OdError(eInvalidInput);
    return static_cast<std::uint64_t>(target);
}

} // namespace

OdMemoryStreamPtr OdMemoryStream::createNew(std::uint32_t reserve)
{
    OdMemoryStreamPtr stream = OdRxObjectImpl<OdMemoryStream>::createObject();
    // Reserving sets capacity only; the length stays 0 until bytes are put.
    if (!stream.isNull())
        stream->m_bytes.reserve(reserve);
    return stream;
}

std::uint64_t OdMemoryStream::seek(std::int64_t offset, OdDb::FilerSeekType whence)
{
    m_position = seekTarget(offset, whence, m_position, m_bytes.size());
    return m_position;
}

void OdMemoryStream::getBytes(void* buffer, std::uint32_t count)
{
    if (count == 0)
        return;
    if (m_position + count > m_bytes.size())
        throwEndOfFile();
    std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += count;
}

void OdMemoryStream::putBytes(const void* buffer, std::uint32_t count)
{
    if (count == 0)
        return;
    // A write may overlap the end: 5 bytes put at position 6 of an 8-byte stream give an end of
    // 11, so two bytes are overwritten and three added.
    const std::uint64_t end = m_position + count;
    if (end > m_bytes.size())
        m_bytes.resize(static_cast<std::size_t>(end));
    std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position = end;
}

OdFlatMemStreamPtr OdFlatMemStream::createNew(void* data, std::uint64_t size, std::uint64_t position)
{
    OdFlatMemStreamPtr stream = OdRxObjectImpl<OdFlatMemStream>::createObject();
    if (!stream.isNull())
        stream->init(data, size, position);
    return stream;
}

void OdFlatMemStream::init(void* data, std::uint64_t size, std::uint64_t position)
{
    // A null block is accepted only with size 0. The test precedes the assignments, so a rejected
    // call leaves the stream as it was.
    if (position > size || (!data && size != 0))
        throw OdError(eInvalidInput);
    m_data = static_cast<std::uint8_t*>(data);
    m_size = size;
    m_position = position;
}

std::uint64_t OdFlatMemStream::seek(std::int64_t offset, OdDb::FilerSeekType whence)
{
    m_position = seekTarget(offset, whence, m_position, m_size);
    return m_position;
}

void OdFlatMemStream::getBytes(void* buffer, std::uint32_t count)
{
    if (count == 0)
        return;
    if (m_position + count > m_size)
        throwEndOfFile();
    std::memcpy(buffer, m_data + m_position, count);
    m_position += count;
}

void OdFlatMemStream::putBytes(const void* buffer, std::uint32_t count)
{
    if (count == 0)
        return;
    // The block is the caller's and cannot grow.
    if (m_position + count > m_size)
        throwEndOfFile();
    std::memcpy(m_data + m_position, buffer, count);
    m_position += count;
}
