#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrExpressionParserTokens.h"
#include "platform/kernel/CZrString.h"
#include "platform/kernel/ScopedValue.h"

#include <memory>

class CZrDocument;

// The parser of one command run: it walks a result-buffer chain, splits its
// type-1000 texts into tokens and hands each token to ProcessToken. The command
// parser and the macro parser derive from it; the input engine reads a waiting
// parser's tokens through the same GetToken.
class CZrExpressionParser
{
public:
    CZrExpressionParser(CZrDocument* document, const OdResBufPtr& chain);
    virtual ~CZrExpressionParser();

    CZrExpressionParser(const CZrExpressionParser&) = delete;
    CZrExpressionParser& operator=(const CZrExpressionParser&) = delete;

    // Called once before the first token is taken.
    virtual bool PrepareStringToParse();
    // The token extractor: takes the next token off `text` into `token`. A null
    // token with a true answer means "nothing to deliver, go on".
    virtual bool ParseNextToken(OdResBufPtr& token, CZrString& text, const OdResBufPtr& chain);
    // The base hands every token back as its own result.
    virtual void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result);
    virtual bool IsEmpty() const;
    virtual bool IsLispExpressionEmpty() const;

    // Delivers the next token: the parser's own input first, then that of the
    // parsers chained behind it. False when everything is consumed.
    bool GetToken(OdResBufPtr& token);

    // The input not yet consumed, the rest of a half-split text first.
    OdResBufPtr GetBuffer() const;
    void SetBuffer(const OdResBufPtr& chain);
    void ClearBuffer();

    // The parser takes ownership of `next`; a second call chains behind the first.
    void SetNextParser(CZrExpressionParser* next);
    CZrExpressionParser* GetNextParser() const { return m_next.get(); }
    // Unchains what was chained behind this parser, for another to run.
    std::unique_ptr<CZrExpressionParser> TakeNextParser() { return std::move(m_next); }

    CZrDocument* GetDocument() const { return m_document; }

    // The parser whose command this one's tokens answer (a script running a
    // LISP line whose command list runs here); null at the outermost.
    void SetOuterParser(CZrExpressionParser* outer) { m_outer = outer; }
    CZrExpressionParser* GetOuterParser() const { return m_outer; }

    void SuppressSystemOutput(bool on) { m_suppressSystemOutput = on; }
    bool IsSystemOutputSuppressed() const { return m_suppressSystemOutput; }
    void SuppressCommandOutput(bool on) { m_suppressCommandOutput = on; }
    bool IsCommandOutputSuppressed() const { return m_suppressCommandOutput; }
    void SuppressCommandNames(bool on) { m_suppressCommandNames = on; }
    bool AreCommandNamesSuppressed() const { return m_suppressCommandNames; }
    void SetIgnoreLISP(bool on) { m_ignoreLISP = on; }
    bool IsLISPIgnored() const { return m_ignoreLISP; }
    void SetIgnoreDoubleQuotes(bool on) { m_ignoreDoubleQuotes = on; }
    bool AreDoubleQuotesIgnored() const { return m_ignoreDoubleQuotes; }
    void SetIgnoreWhiteSpace(bool on) { m_ignoreWhiteSpace = on; }
    bool IsWhiteSpaceIgnored() const { return m_ignoreWhiteSpace; }
    void SetIgnoreMacroSymbols(bool on) { m_ignoreMacroSymbols = on; }
    bool AreMacroSymbolsIgnored() const { return m_ignoreMacroSymbols; }
    void DisableHistory(bool on) { m_disableHistory = on; }
    bool IsHistoryDisabled() const { return m_disableHistory; }
    void ProhibitSelectionSetModifications(bool on) { m_prohibitSelectionSetModifications = on; }
    bool AreSelectionSetModificationsProhibited() const { return m_prohibitSelectionSetModifications; }
    void SetUserInput(bool on) { m_userInput = on; }
    bool IsUserInput() const { return m_userInput; }
    // The last token GetToken delivered came from user input: this parser's own
    // when it is one, or that of a chained parser that is (the user typed an
    // answer to a prompt a menu, a click or a script started).
    bool IsLastTokenUserInput() const { return m_lastTokenUserInput; }
    void SetUCS(bool on) { m_ucs = on; }
    bool IsUCS() const { return m_ucs; }
    void SetLispResultWanted(bool on) { m_lispResultWanted = on; }
    bool IsLispResultWanted() const { return m_lispResultWanted; }
    void SetSmartViewModification(bool on) { m_smartViewModification = on; }
    bool IsSmartViewModification() const { return m_smartViewModification; }

    // The one process-wide parser of the run being processed right now. A parser
    // that is destroyed while it is the static parser clears it.
    static void SetStaticExpressionParser(CZrExpressionParser* parser);
    static CZrExpressionParser* GetStaticExpressionParser();

    // Takes the first token off `text` by the rules of docs/command-tokens.md.
    static CZrString ExtractToken(CZrString& text, const CZrTokenRules& rules);

protected:
    // What a parser of typed texts leaves to others: a token for a parser
    // chained behind it goes there, and a token that is no text is its own
    // result. True when the token is taken care of.
    bool PassOnUnlessText(const OdResBufPtr& token, OdResBufPtr& result)
    {
        if (CZrExpressionParser* next = GetNextParser()) {
            next->ProcessToken(token, result);
            return true;
        }
        if (token.isNull() || token->restype() != OdResBuf::kRtString) {
            result = token;
            return true;
        }
        return false;
    }

private:
    bool GetOwnToken(OdResBufPtr& token);

    CZrDocument* m_document;
    OdResBufPtr m_chain; // buffers not yet taken
    CZrString m_text;    // the rest of the type-1000 text being split
    bool m_splitting = false;
    bool m_prepared = false;
    std::unique_ptr<CZrExpressionParser> m_next;
    CZrExpressionParser* m_outer = nullptr;

    bool m_suppressSystemOutput = false;
    bool m_suppressCommandOutput = false;
    bool m_suppressCommandNames = false;
    bool m_ignoreLISP = false;
    bool m_ignoreDoubleQuotes = false;
    bool m_ignoreWhiteSpace = false;
    bool m_ignoreMacroSymbols = false;
    bool m_disableHistory = false;
    bool m_prohibitSelectionSetModifications = false;
    bool m_userInput = false;
    bool m_lastTokenUserInput = false;
    bool m_ucs = false;
    bool m_lispResultWanted = false;
    bool m_smartViewModification = false;
};

// Makes `parser` the static parser until the end of the scope that keeps the
// result; the parser in force before is set again on every exit.
[[nodiscard]] inline auto StaticParserForScope(CZrExpressionParser* parser)
{
    return SetForScope(CZrExpressionParser::GetStaticExpressionParser(), parser,
                       [](CZrExpressionParser* p) { CZrExpressionParser::SetStaticExpressionParser(p); });
}
