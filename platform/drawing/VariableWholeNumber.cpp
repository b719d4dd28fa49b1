/*
 * Makes a new value of the same type code as the variable's present one. The present value chooses
 * the width, the number is checked against that width before any narrowing cast, and only then is
 * the value built.
 */
#include "platform/drawing/VariableWholeNumber.h"

#include <limits>
#include <variant>

namespace {
template <class Int>
bool Holds(std::int64_t number)
{
    return number >= std::numeric_limits<Int>::min() && number <= std::numeric_limits<Int>::max();
}
} // namespace

OdResBufPtr VariableWholeNumber(const OdResBuf& current, std::int64_t number)
{
    switch (current.restype()) {
    case OdResBuf::kRtInt16:
        return Holds<std::int16_t>(number) ? OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<std::int16_t>(number))
                                           : OdResBufPtr();
    // The value is made empty of a number first and filled through setInt8; 127 passes the check
    // and 128 gives null.
    case 280: { // an 8-bit integer
        if (!Holds<std::int8_t>(number))
            return OdResBufPtr();
        OdResBufPtr value = OdResBuf::newRb(280);
        value->setInt8(static_cast<std::int8_t>(number));
        return value;
    }
    case OdResBuf::kRtInt32:
        // An unsigned variable holds its value whole, in 64 bits.
        if (std::holds_alternative<std::int64_t>(current.value()))
            return Holds<std::uint32_t>(number) ? OdResBuf::newRb(OdResBuf::kRtInt32, number) : OdResBufPtr();
        // A signed variable stops at 2147483647, so 3000000000 is null here though the unsigned
        // branch above accepts it.
        return Holds<std::int32_t>(number) ? OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<std::int32_t>(number))
                                           : OdResBufPtr();
    default:
        return OdResBufPtr();
    }
}
