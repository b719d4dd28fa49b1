#pragma once

#include "platform/kernel/CZrKeywordArray.h"
#include "platform/kernel/CZrString.h"

#include <cstdint>
#include <vector>

// The keywords of one request, in their global and local forms, and the
// matching of typed text against them.
//
// Matching: a text with a leading underscore is compared with the global forms
// (underscores dropped on both sides), any other text with the local forms,
// without regard to case. A keyword is written with its shortest accepted
// abbreviation in capitals ("CRossline" accepts "CR", "CRO", ... "CROSSLINE");
// a keyword all in small letters must be typed in full. A part from a comma on
// (".X,.X") is another accepted spelling and never part of the reported
// keyword. A text that spells one keyword in full selects that keyword alone.
class CZrKeywordsResolver
{
public:
    void SetKeywords(const CZrKeywordArray& keywords);
    void SetKeywords(const std::vector<CZrString>& global, const std::vector<CZrString>& local);
    const std::vector<CZrString>& GetKeywords() const { return m_global; }
    const std::vector<CZrString>& GetKeywordsLocal() const { return m_local; }
    int GetCount() const { return int(m_global.size()); }

    // Fills `candidates` with the index of every keyword `text` selects, in list
    // order; with exactly one, `matched` becomes its global keyword without the
    // part from a comma on.
    void FindKeyword(const CZrString& text, CZrString& matched, std::vector<std::int32_t>& candidates) const;

    // The options of a prompt: the local keywords in brackets, separated by
    // slashes ("[Yes/No]"); a non-empty prompt text replaces the list. Empty
    // without keywords.
    CZrString GetKeywordsPrompt(const CZrString& promptText) const;
    // The local keywords joined with " or " ("Yes or No").
    CZrString GetKeywordsPromptInclOr(const CZrString& promptText) const;
    // The keywords named in brackets at the end of a prompt ("... [Yes/No]").
    // With `withLocal` each word is the local form and "_" + word the global
    // one; without, the word stands for both.
    static CZrKeywordArray GetKeywordsFromPrompt(const CZrString& prompt, bool withLocal = true);
    // The shortest text that selects the local keyword at `index` (its leading
    // run of capitals, the whole word when it starts in small letters); empty
    // for an index outside the list.
    CZrString GetLocalKeyword(int index) const;

private:
    std::vector<CZrString> m_global;
    std::vector<CZrString> m_local;
};
