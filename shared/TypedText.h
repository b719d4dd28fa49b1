#pragma once

#include "platform/kernel/CZrString.h"

#include <string>
#include <string_view>

// Typed text as a prompt, the command line and the history take it: trailing
// blanks go first, then trailing line feeds, so "abc \n" keeps its blank.
inline std::u16string_view TrimmedTypedView(std::u16string_view text)
{
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    while (!text.empty() && text.back() == u'\n')
        text.remove_suffix(1);
    return text;
}

inline CZrString TrimTypedText(CZrString text)
{
    const std::size_t kept = TrimmedTypedView(text.view()).size();
    std::u16string trimmed = std::move(text).str();
    trimmed.resize(kept);
    return CZrString(std::move(trimmed));
}
