#pragma once

#include "platform/drawing/OdStreamBuf.h"

#include <vector>

// A growable in-memory stream that owns its bytes.
class OdMemoryStream : public OdStreamBuf
{
    ODRX_DECLARE_MEMBERS(OdMemoryStream);

public:
    // A new empty stream with room reserved for `reserve` bytes.
    static OdSmartPtr<OdMemoryStream> createNew(std::uint32_t reserve = 0);

    std::uint64_t length() override { return m_bytes.size(); }
    std::uint64_t tell() override { return m_position; }
    std::uint64_t seek(std::int64_t offset, OdDb::FilerSeekType whence) override;
    void getBytes(void* buffer, std::uint32_t count) override;
    void putBytes(const void* buffer, std::uint32_t count) override;
    void truncate() override { m_bytes.resize(static_cast<std::size_t>(m_position)); }

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_position = 0;
};
using OdMemoryStreamPtr = OdSmartPtr<OdMemoryStream>;

// A stream over a caller's fixed block of bytes, which must outlive it.
// Writes stay within the block.
class OdFlatMemStream : public OdStreamBuf
{
    ODRX_DECLARE_MEMBERS(OdFlatMemStream);

public:
    static OdSmartPtr<OdFlatMemStream> createNew(void* data, std::uint64_t size, std::uint64_t position = 0);
    void init(void* data, std::uint64_t size, std::uint64_t position = 0);

    std::uint64_t length() override { return m_size; }
    std::uint64_t tell() override { return m_position; }
    std::uint64_t seek(std::int64_t offset, OdDb::FilerSeekType whence) override;
    void getBytes(void* buffer, std::uint32_t count) override;
    void putBytes(const void* buffer, std::uint32_t count) override;
    const void* data() const { return m_data; }

private:
    std::uint8_t* m_data = nullptr;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
};
using OdFlatMemStreamPtr = OdSmartPtr<OdFlatMemStream>;
