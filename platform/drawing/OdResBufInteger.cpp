/*
 * Visits the value a buffer holds and turns numbers and truth values into an int.
 */
#include "platform/drawing/OdResBufInteger.h"

#include "platform/drawing/OdResBuf.h"

#include <type_traits>
#include <variant>

std::optional<int> odResBufInteger(const OdResBuf& value)
{
    return std::visit(
        [](const auto& held) -> std::optional<int> {
            using Held = std::decay_t<decltype(held)>;
            // The cast cuts toward zero, so 2.9 gives 2 and -2.9 gives -2; an empty buffer falls
            // through to no value.
            if constexpr (std::is_same_v<Held, bool>)
                return held ? 1 : 0;
            else if constexpr (std::is_integral_v<Held> || std::is_same_v<Held, double>)
                return static_cast<int>(held);
            else
                return std::nullopt;
        },
        value.value());
}
