#pragma once

#include "platform/drawing/OdString.h"

#include <cstdint>

// A database handle: an unsigned 64-bit number written in hexadecimal.
class OdDbHandle
{
public:
    OdDbHandle() = default;
    OdDbHandle(std::uint64_t value) : m_value(value) {}
    // Parses hexadecimal text; anything that is not a hexadecimal number of at
    // most 16 digits gives the null handle.
    explicit OdDbHandle(const OdString& hex);
    explicit OdDbHandle(const OdChar* hex) : OdDbHandle(OdString(hex)) {}

    bool isNull() const { return m_value == 0; }
    std::uint64_t value() const { return m_value; }
    operator std::uint64_t() const { return m_value; }
    // Upper-case hexadecimal without leading zeros ("0" for null).
    OdString ascii() const;
    void getIntoAsciiBuffer(OdChar* buffer) const; // at least 17 code units

    OdDbHandle& operator=(std::uint64_t value)
    {
        m_value = value;
        return *this;
    }
    OdDbHandle& operator++()
    {
        ++m_value;
        return *this;
    }
    OdDbHandle operator+(std::uint64_t n) const { return OdDbHandle(m_value + n); }
    bool operator==(const OdDbHandle& other) const { return m_value == other.m_value; }
    bool operator<(const OdDbHandle& other) const { return m_value < other.m_value; }

private:
    std::uint64_t m_value = 0;
};
