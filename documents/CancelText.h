#pragma once

#include <string_view>

// Whether command text begins with a cancel: the macro language's "^C" as a
// client or the command channel sends it, or the Esc character, after any
// leading blanks or tabs.
inline bool StartsWithCancelText(std::u16string_view text)
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == u'\x1b')
        return true;
    return text.size() >= 2 && text[0] == u'^' && (text[1] == u'C' || text[1] == u'c');
}
