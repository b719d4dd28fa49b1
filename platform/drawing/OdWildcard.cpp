/*
 * Matches names against wildcard patterns. A pattern is split at its top-level commas, and each
 * part is compiled to tokens and run against the whole text until one part accepts it. Escapes
 * pass through the split untouched because compile() is the step that interprets them. For
 * matching without case, the text and the pattern's characters are both folded beforehand, so the
 * matcher itself compares plain code units.
 */
#include "platform/drawing/OdWildcard.h"

#include <QChar>

#include <vector>

namespace {

enum class TokenKind
{
    Literal,
    Digit,
    Letter,
    NonAlphanumeric,
    AnyOne,
    AnyRun,
    Set
};

// Both ends are included; a single character is stored as a range with equal ends.
struct CharRange
{
    OdChar first;
    OdChar last;
};

// literal counts only for Literal tokens, and negated and ranges only for Set tokens. The
// characters are already folded when case is ignored.
struct Token
{
    TokenKind kind = TokenKind::Literal;
    OdChar literal = 0;
    bool negated = false;
    std::vector<CharRange> ranges;
};

// One comma-separated part of a pattern; negated reverses the result of the whole part, unlike the
// flag in Token, which concerns one character.
struct Alternative
{
    bool negated = false;
    std::vector<Token> tokens;
};

// The pattern characters that stand for a class of characters.
struct ClassCharacter
{
    OdChar ch;
    TokenKind kind;
};
constexpr ClassCharacter kClassCharacters[] = {
    {u'#', TokenKind::Digit},  {u'@', TokenKind::Letter}, {u'.', TokenKind::NonAlphanumeric},
    {u'?', TokenKind::AnyOne}, {u'*', TokenKind::AnyRun},
};

// The class `ch` stands for in a pattern; null for a character that stands for itself.
const TokenKind* classOf(OdChar ch)
{
    for (const ClassCharacter& entry : kClassCharacters)
        if (entry.ch == ch)
            return &entry.kind;
    return nullptr;
}

OdChar fold(OdChar ch, bool noCase)
{
    return noCase ? odFoldCase(ch) : ch;
}

// Splits at commas that are neither escaped nor inside brackets.
std::vector<std::u16string> splitAlternatives(const std::u16string& pattern)
{
    // Starting with one part means an empty pattern yields one empty alternative, which matches
    // only empty text.
    std::vector<std::u16string> parts(1);
    bool inSet = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const OdChar c = pattern[i];
        // The backquote is kept with its character. Dropping it here would let compile() read an
        // escaped star as a wildcard.
        if (c == u'`' && i + 1 < pattern.size()) {
            parts.back() += c;
            parts.back() += pattern[++i];
            continue;
        }
        if (inSet) {
            if (c == u']')
                inSet = false;
            parts.back() += c;
            continue;
        }
        // A bracket with no ']' after it does not protect commas: "[a,b" splits into "[a" and "b".
        if (c == u'[' && pattern.find(u']', i + 1) != std::u16string::npos) {
            inSet = true;
            parts.back() += c;
            // A ']' first in the set (after an optional '~') is a member.
            if (i + 1 < pattern.size() && pattern[i + 1] == u'~')
                parts.back() += pattern[++i];
            if (i + 1 < pattern.size() && pattern[i + 1] == u']')
                parts.back() += pattern[++i];
            continue;
        }
        if (c == u',') {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
    }
    return parts;
}

Alternative compile(const std::u16string& text, bool noCase)
{
    Alternative alt;
    std::size_t i = 0;
    // A lone "~" has nothing to negate and stays an ordinary character.
    if (text.size() > 1 && text[0] == u'~') {
        alt.negated = true;
        i = 1;
    }
    for (; i < text.size(); ++i) {
        const OdChar c = text[i];
        Token token;
        switch (c) {
        case u'`':
            // A backquote at the very end has nothing to escape and stands for itself.
            token.literal = fold(i + 1 < text.size() ? text[++i] : c, noCase);
            break;
        case u'[': {
            std::size_t j = i + 1;
            // The set is built aside so that token and i remain untouched if no closing bracket
            // turns up; the characters after '[' are then compiled as ordinary ones.
            Token set;
            set.kind = TokenKind::Set;
            if (j < text.size() && text[j] == u'~') {
                set.negated = true;
                ++j;
            }
            const std::size_t contentStart = j;
            bool closed = false;
            while (j < text.size()) {
                OdChar member = text[j];
                // A ']' in first place is a member, so "[]a]" holds ']' and 'a'.
                if (member == u']' && j > contentStart) {
                    closed = true;
                    break;
                }
                if (member == u'`' && j + 1 < text.size())
                    member = text[++j];
                // A dash makes a range only with a character other than ']' after it: "[a-c]" is
                // one range, while "[a-]" holds 'a' and '-'.
                if (j + 2 < text.size() && text[j + 1] == u'-' && text[j + 2] != u']') {
                    OdChar last = text[j + 2];
                    j += 2;
                    if (last == u'`' && j + 1 < text.size())
                        last = text[++j];
                    set.ranges.push_back({fold(member, noCase), fold(last, noCase)});
                } else {
                    set.ranges.push_back({fold(member, noCase), fold(member, noCase)});
                }
                ++j;
            }
            if (closed) {
                token = std::move(set);
                // Leaves i on the closing bracket, which the loop's own increment then passes.
                i = j;
            } else {
                token.literal = u'['; // an unclosed bracket is an ordinary character
            }
            break;
        }
        default:
            if (const TokenKind* kind = classOf(c))
                token.kind = *kind;
            else
                token.literal = fold(c, noCase);
            break;
        }
        alt.tokens.push_back(std::move(token));
    }
    return alt;
}

bool matchesOne(const Token& token, OdChar ch)
{
    const QChar q(ch);
    switch (token.kind) {
    case TokenKind::Literal:
        return ch == token.literal;
    case TokenKind::Digit:
        // Only ASCII digits count here, whereas the letter and non-alphanumeric classes follow
        // Unicode. A digit of another script therefore matches neither '#' nor '.'.
        return ch >= u'0' && ch <= u'9';
    case TokenKind::Letter:
        return q.isLetter();
    case TokenKind::NonAlphanumeric:
        return !q.isLetterOrNumber();
    case TokenKind::AnyOne:
        return true;
    case TokenKind::Set: {
        bool inSet = false;
        for (const CharRange& range : token.ranges)
            if (ch >= range.first && ch <= range.last) {
                inSet = true;
                break;
            }
        return inSet != token.negated;
    }
    // A run can cover any number of characters, so matchTokens() handles it and never passes it
    // here.
    case TokenKind::AnyRun:
        break;
    }
    return false;
}

// Dynamic programming over (token, character): linear in both, no
// exponential backtracking on many stars.
bool matchTokens(const std::vector<Token>& tokens, const std::u16string& text)
{
    // current[j] tells whether the tokens so far can consume exactly the first j characters. For
    // "a*" on "abc" the row goes from 1000 to 0100 after 'a' and to 0111 after the star; the last
    // cell is set, so the text matches.
    std::vector<char> current(text.size() + 1, 0);
    std::vector<char> next(text.size() + 1, 0);
    current[0] = 1;
    for (const Token& token : tokens) {
        // After the swap, next still holds an older row, whose marks would otherwise count as
        // matches.
        std::fill(next.begin(), next.end(), 0);
        if (token.kind == TokenKind::AnyRun) {
            char reachable = 0;
            for (std::size_t j = 0; j <= text.size(); ++j) {
                // Once one prefix is reachable, every longer one is too, since the star can absorb
                // the characters in between, or none.
                reachable = reachable || current[j];
                next[j] = reachable;
            }
        } else {
            for (std::size_t j = 0; j < text.size(); ++j)
                if (current[j] && matchesOne(token, text[j]))
                    next[j + 1] = 1;
        }
        current.swap(next);
    }
    // The last cell stands for the whole text, so matching just a beginning is not enough.
    return current[text.size()] != 0;
}

bool wcMatch(const OdString& text, const OdString& pattern, bool noCase)
{
    const std::u16string subject = noCase ? odFoldCase(text.text()) : text.text();
    for (const std::u16string& part : splitAlternatives(pattern.text())) {
        const Alternative alt = compile(part, noCase);
        // The inequality flips the result for a negated part. Parts are joined by "or", so
        // "~a*,ab" accepts "xy" through the first part and "ab" through the second, but rejects
        // "ac".
        if (matchTokens(alt.tokens, subject) != alt.negated)
            return true;
    }
    return false;
}

} // namespace

bool odutWcMatch(const OdString& text, const OdString& pattern)
{
    return wcMatch(text, pattern, false);
}

bool odutWcMatchNoCase(const OdString& text, const OdString& pattern)
{
    return wcMatch(text, pattern, true);
}
