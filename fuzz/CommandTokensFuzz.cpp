// The command-token splitter on arbitrary text under every rule set: each call takes at least
// one character off a non-empty text, so splitting always ends.
#include "platform/kernel/CZrExpressionParserTokens.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t flags = data[0];
    const CZrTokenRules rules{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0};
    std::u16string text;
    for (std::size_t i = 1; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    while (!text.empty()) {
        const std::size_t before = text.size();
        const std::u16string token = ExtractTokenText(text, rules);
        if (text.size() >= before || token.size() > before)
            std::abort();
    }
    return 0;
}
