#pragma once

#include <cstdint>
#include <vector>

// A block of bytes with value semantics. Copies are independent (a vector
// copy), so "shared" never holds and making it unique is a no-op.
class OdBinaryData : public std::vector<std::uint8_t>
{
public:
    using std::vector<std::uint8_t>::vector;
    OdBinaryData() = default;
    OdBinaryData(const std::vector<std::uint8_t>& bytes) : std::vector<std::uint8_t>(bytes) {}

    int length() const { return static_cast<int>(size()); }
    bool isEmpty() const { return empty(); }
    bool isShared() const { return false; }
    void makeUnique() {}
    std::uint8_t* asArrayPtr() { return data(); }
    const std::uint8_t* getPtr() const { return data(); }
    void setLogicalLength(int length) { resize(static_cast<std::size_t>(length)); }
};
