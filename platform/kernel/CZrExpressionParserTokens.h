#pragma once

// The one token rule set shared by the command parser, the macro parser and the
// input engine (docs/command-tokens.md). Kept free of the string classes so that
// every text type of the program can use it through a thin wrapper.

#include <string>

// Which of the token rules a split leaves out, by name (docs/command-tokens.md).
struct CZrTokenRules
{
    // Blanks and line ends are part of a token instead of ending it.
    bool ignoreWhiteSpace = false;
    // ";", "\" and "^" are plain characters, not Enter, a pause or a control key.
    bool ignoreMacroSymbols = false;
    // A double quote starts no quoted run.
    bool ignoreQuotes = false;
    // An opening bracket starts no LISP expression.
    bool ignoreLISP = false;
};

// Removes the first token and the one separator that ends it from `text` and
// returns the token. An empty result from a non-empty text is Enter.
std::u16string ExtractTokenText(std::u16string& text, const CZrTokenRules& rules);

// A command-name token's prefixes: the leading apostrophe, then any mix of "_"
// and "."; a "-" is part of the name and stays.
struct CZrCommandNameParts
{
    bool transparent = false; // leading "'"
    bool globalName = false;  // "_" seen
    bool builtInOnly = false; // "." seen
    std::u16string name;      // what is left, "-" included
};

CZrCommandNameParts SplitCommandName(const std::u16string& token);

// A token written in double quotes loses them; anything else is returned as is.
std::u16string UnquoteToken(const std::u16string& token);
