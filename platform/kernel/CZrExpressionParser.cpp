/*
 * Delivers a command run's input as single tokens. GetToken drains the parser's own input first:
 * GetOwnToken takes buffers off the chain, splits texts through ParseNextToken and copies the
 * other buffers whole. Only then does it ask the parser chained behind, which does the same in
 * turn. ProcessToken runs down that same chain to the last parser.
 */
#include "platform/kernel/CZrExpressionParser.h"

#include "platform/kernel/CZrExpressionParserTokens.h"

namespace {

CZrExpressionParser* g_staticParser = nullptr;

OdResBufPtr CopyOfOne(const OdResBuf* buffer)
{
    OdResBufPtr copy = OdResBuf::newRb(buffer->restype());
    copy->copyFrom(buffer);
    // The copy must not drag the rest of the source chain along with the one token.
    copy->setNext(nullptr);
    return copy;
}

} // namespace

CZrExpressionParser::CZrExpressionParser(CZrDocument* document, const OdResBufPtr& chain)
    : m_document(document), m_chain(chain)
{}

CZrExpressionParser::~CZrExpressionParser()
{
    // A parser that is not the static one leaves the pointer alone, so a nested parser's end does
    // not clear another's registration.
    if (g_staticParser == this)
        g_staticParser = nullptr;
}

bool CZrExpressionParser::PrepareStringToParse()
{
    return true;
}

bool CZrExpressionParser::ParseNextToken(OdResBufPtr& token, CZrString& text, const OdResBufPtr&)
{
    CZrString word = ExtractToken(text, {.ignoreWhiteSpace = m_ignoreWhiteSpace,
                                         .ignoreMacroSymbols = m_ignoreMacroSymbols,
                                         .ignoreQuotes = m_ignoreDoubleQuotes,
                                         .ignoreLISP = m_ignoreLISP});
    // The token type differs from the kDxfText of unsplit input, which lets receivers tell a
    // finished token from other buffers.
    token = OdResBuf::newRb(OdResBuf::kRtString, std::move(word).toOdString());
    return true;
}

void CZrExpressionParser::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result)
{
    if (m_next) {
        m_next->ProcessToken(token, result);
        return;
    }
    result = token;
}

bool CZrExpressionParser::IsEmpty() const
{
    return (!m_splitting || m_text.isEmpty()) && m_chain.isNull() && (!m_next || m_next->IsEmpty());
}

bool CZrExpressionParser::IsLispExpressionEmpty() const
{
    return true;
}

bool CZrExpressionParser::GetOwnToken(OdResBufPtr& token)
{
    if (!m_prepared) {
        m_prepared = true;
        PrepareStringToParse();
    }
    for (;;) {
        if (m_splitting) {
            // The text "LINE " yields "LINE" and, its separator gone with it, nothing more; "LINE
            // " yields an empty token (Enter) as well. A text that is empty from the start yields
            // no token.
            if (m_text.isEmpty()) {
                m_splitting = false;
                continue;
            }
            OdResBufPtr word;
            // A false answer or a null token just goes round again, so an override of
            // ParseNextToken has to shorten the text each time or the loop never ends.
            if (ParseNextToken(word, m_text, m_chain) && !word.isNull()) {
                token = std::move(word);
                return true;
            }
            continue;
        }
        if (m_chain.isNull())
            return false;
        OdResBufPtr head = std::move(m_chain);
        // The chain advances before the head is examined, while the local pointer keeps the head
        // alive.
        m_chain = head->next();
        if (head->restype() == OdResBuf::kDxfText) {
            m_text = CZrString(head->getString().text());
            m_splitting = true;
            continue;
        }
        token = CopyOfOne(head.get());
        return true;
    }
}

bool CZrExpressionParser::GetToken(OdResBufPtr& token)
{
    token = nullptr;
    if (GetOwnToken(token)) {
        m_lastTokenUserInput = m_userInput;
        return true;
    }
    while (m_next) {
        if (m_next->GetToken(token)) {
            m_lastTokenUserInput = m_next->IsLastTokenUserInput();
            return true;
        }
        // The chained parser has already drained its own followers when it answers false, so
        // deleting it here loses no input.
        m_next.reset();
    }
    return false;
}

OdResBufPtr CZrExpressionParser::GetBuffer() const
{
    OdResBufPtr rest;
    if (m_chain)
        rest = m_chain;
    if (m_splitting && !m_text.isEmpty()) {
        // The remainder goes back as kDxfText so that a parser given this buffer splits it again.
        OdResBufPtr text = OdResBuf::newRb(OdResBuf::kDxfText, OdString(m_text.str()));
        text->setNext(rest.get());
        rest = text;
    }
    return rest;
}

void CZrExpressionParser::SetBuffer(const OdResBufPtr& chain)
{
    m_chain = chain;
    m_text = CZrString();
    // The prepared flag and the chained parsers stay as they are, so PrepareStringToParse does not
    // run again for the new chain.
    m_splitting = false;
}

void CZrExpressionParser::ClearBuffer()
{
    SetBuffer(OdResBufPtr());
}

void CZrExpressionParser::SetNextParser(CZrExpressionParser* next)
{
    // Chaining a parser to itself would make it its own owner.
    if (next == nullptr || next == this)
        return;
    if (m_next)
        m_next->SetNextParser(next);
    else
        m_next.reset(next);
}

void CZrExpressionParser::SetStaticExpressionParser(CZrExpressionParser* parser)
{
    g_staticParser = parser;
}

CZrExpressionParser* CZrExpressionParser::GetStaticExpressionParser()
{
    return g_staticParser;
}

CZrString CZrExpressionParser::ExtractToken(CZrString& text, const CZrTokenRules& rules)
{
    std::u16string rest = std::move(text).str();
    std::u16string token = ExtractTokenText(rest, rules);
    text = CZrString(std::move(rest));
    return CZrString(std::move(token));
}
