#include "platform/drawing/VariableValueAsInt.h"

#include "platform/drawing/OdResBuf.h"

#include <algorithm>
#include <cmath>
#include <limits>

int VariableValueAsInt(const OdResBuf* value, int fallback)
{
    if (!value)
        return fallback;
    switch (value->restype()) {
    case OdResBuf::kRtInt16:
        return value->getInt16();
    case OdResBuf::kRtInt32:
        return value->getInt32();
    case OdResBuf::kRtDouble: {
        // Cut toward zero; a real beyond the integers gives the nearest one
        // rather than an undefined conversion.
        const double real = value->getDouble();
        if (std::isnan(real))
            return fallback;
        return int(std::clamp(std::trunc(real), double(std::numeric_limits<int>::min()),
                              double(std::numeric_limits<int>::max())));
    }
    case 280: // an 8-bit integer
        return value->getInt8();
    case 290: // a truth value
        return value->getBool() ? 1 : 0;
    default:
        return fallback;
    }
}
