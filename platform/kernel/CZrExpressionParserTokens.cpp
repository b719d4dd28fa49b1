/*
 * Cuts command text into tokens and takes single tokens apart. ExtractTokenText decides by the
 * first character: a separator, a macro symbol, a LISP expression, a quoted run or a plain word.
 * It removes what it consumed from the caller's text, so repeated calls walk through the input.
 */
#include "platform/kernel/CZrExpressionParserTokens.h"

namespace {

bool IsLineEnd(char16_t c)
{
    return c == u'\n' || c == u'\r';
}
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool IsSeparator(char16_t c, const CZrTokenRules& rules)
{
    // Line ends separate under every rule set; ignoreWhiteSpace turns only blanks and tabs into
    // ordinary characters.
    return IsLineEnd(c) || (!rules.ignoreWhiteSpace && IsBlank(c));
}

bool IsMacroSymbol(char16_t c)
{
    return c == u';' || c == u'\\' || c == u'^';
}

// Length of the separator at `pos`: "\r\n" counts as one line end.
size_t SeparatorLength(const std::u16string& text, size_t pos)
{
    if (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n')
        return 2;
    return 1;
}

// End (one past) of a balanced "( ... )" starting at `start`; brackets inside a
// LISP string literal do not count. An unbalanced expression runs to the end.
size_t EndOfLispExpression(const std::u16string& text, size_t start)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = start; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == u'\\')
                ++i;
            else if (c == u'"')
                inString = false;
            continue;
        }
        if (c == u'"')
            inString = true;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0)
            return i + 1;
    }
    return text.size();
}

size_t EndOfQuotedRun(const std::u16string& text, size_t start)
{
    // Unlike in a LISP string, a backslash escapes nothing here: the next quote closes the run,
    // and an unclosed run takes the whole text.
    const size_t close = text.find(u'"', start + 1);
    return close == std::u16string::npos ? text.size() : close + 1;
}

} // namespace

std::u16string ExtractTokenText(std::u16string& text, const CZrTokenRules& rules)
{
    if (text.empty())
        return {};

    const char16_t first = text[0];
    // A separator at the front is a token of its own: " LINE" gives an empty token and leaves
    // "LINE".
    if (IsSeparator(first, rules)) {
        text.erase(0, SeparatorLength(text, 0));
        return {};
    }

    size_t end = 0;
    bool consumeSeparator = true;
    if (!rules.ignoreMacroSymbols && (first == u';' || first == u'\\')) {
        end = 1;
        // A macro symbol needs no separator after it, so a blank that follows stays and becomes
        // the next, empty token.
        consumeSeparator = false;
    } else if (!rules.ignoreMacroSymbols && first == u'^') {
        // "^C^C" gives "^C" twice; a lone "^" at the end is taken by itself.
        end = text.size() > 1 ? 2 : 1;
        consumeSeparator = false;
    } else if (!rules.ignoreLISP && first == u'(') {
        end = EndOfLispExpression(text, 0);
    } else if (!rules.ignoreQuotes && first == u'"') {
        end = EndOfQuotedRun(text, 0);
    } else {
        // The first character is always taken, which guarantees progress. "LINE;10" stops at ";",
        // which stays in the text as the next token.
        end = 1;
        while (end < text.size() && !IsSeparator(text[end], rules) &&
               !(!rules.ignoreMacroSymbols && IsMacroSymbol(text[end])))
            ++end;
    }

    std::u16string token = text.substr(0, end);
    // Only one separator goes with the token, so of two blanks the second is read as Enter.
    if (consumeSeparator && end < text.size() && IsSeparator(text[end], rules))
        end += SeparatorLength(text, end);
    text.erase(0, end);
    return token;
}

CZrCommandNameParts SplitCommandName(const std::u16string& token)
{
    CZrCommandNameParts parts;
    size_t pos = 0;
    // The apostrophe counts only in first place: "'_.-LAYER" sets all three flags and leaves
    // "-LAYER".
    if (pos < token.size() && token[pos] == u'\'') {
        parts.transparent = true;
        ++pos;
    }
    for (; pos < token.size(); ++pos) {
        if (token[pos] == u'_')
            parts.globalName = true;
        else if (token[pos] == u'.')
            parts.builtInOnly = true;
        else
            break;
    }
    parts.name = token.substr(pos);
    return parts;
}

std::u16string UnquoteToken(const std::u16string& token)
{
    // The length test keeps a single quote character from serving as both opening and closing
    // quote.
    if (token.size() >= 2 && token.front() == u'"' && token.back() == u'"')
        return token.substr(1, token.size() - 2);
    return token;
}
