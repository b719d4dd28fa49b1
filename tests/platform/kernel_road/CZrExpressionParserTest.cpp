/*
 * Checks the parser that turns a chain of result buffers into tokens, and the history entries that
 * record a command with its arguments. Small helpers build the chains and drain a parser into
 * plain strings, so that most checks compare whole token lists. The tests also cover taking over
 * the unread rest of the input, reading chained parsers in turn, and the one static parser
 * pointer, which must not outlive the parser it points to.
 */
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/CZrHistoryArg.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Links the buffers in place, in the order given, and returns the first; an empty list gives a
// null pointer. A buffer has one next link, so it should not be put into two chains.
OdResBufPtr Chain(std::initializer_list<OdResBufPtr> buffers)
{
    OdResBufPtr head;
    OdResBufPtr tail;
    for (const OdResBufPtr& rb : buffers) {
        if (head.isNull())
            head = rb;
        else
            tail->setNext(rb.get());
        tail = rb;
    }
    return head;
}

// This type is split into tokens by the parser, whereas a buffer from Str comes through whole,
// blanks included.
OdResBufPtr Text(const char16_t* text)
{
    return OdResBuf::newRb(OdResBuf::kDxfText, OdString(text));
}
OdResBufPtr Str(const char16_t* text)
{
    return OdResBuf::newRb(OdResBuf::kRtString, OdString(text));
}

// Every token as text; non-string buffers as "#<type>".
std::vector<std::u16string> Drain(CZrExpressionParser& parser)
{
    std::vector<std::u16string> tokens;
    OdResBufPtr token;
    while (parser.GetToken(token)) {
        if (token->restype() == OdResBuf::kRtString)
            tokens.push_back(token->getString().text());
        else
            tokens.push_back(u"#" + std::u16string(QString::number(token->restype()).toStdU16String()));
    }
    return tokens;
}

TEST(ExpressionParser, SplitsTextBuffersAndPassesOthersThrough)
{
    // Four buffers give four tokens: the first splits into two, the integer and "a b" pass as they
    // are, and the empty text adds none.
    OdResBufPtr chain = Chain(
        {Text(u"SETVAR CIRCLERAD\n"), OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(3)), Str(u"a b"), Text(u"")});
    CZrExpressionParser parser(nullptr, chain);
    parser.SetIgnoreMacroSymbols(true);
    EXPECT_EQ(Drain(parser), (std::vector<std::u16string>{u"SETVAR", u"CIRCLERAD", u"#5003", u"a b"}));
    EXPECT_TRUE(parser.IsEmpty());
    // The caller's chain is left as it was.
    EXPECT_FALSE(chain->next().isNull());
}

TEST(ExpressionParser, BufferHoldsTheUnreadRestOfAHalfSplitText)
{
    CZrExpressionParser parser(nullptr, Chain({Text(u"A B C"), Str(u"D")}));
    OdResBufPtr token;
    ASSERT_TRUE(parser.GetToken(token));
    // Only A has been read, so the half-split buffer must come back as text holding "B C", still
    // linked to D.
    OdResBufPtr rest = parser.GetBuffer();
    ASSERT_FALSE(rest.isNull());
    EXPECT_EQ(rest->restype(), OdResBuf::kDxfText);
    EXPECT_EQ(rest->getString(), OdString(u"B C"));
    ASSERT_FALSE(rest->next().isNull());
    EXPECT_EQ(rest->next()->getString(), OdString(u"D"));

    CZrExpressionParser moved(nullptr, rest);
    EXPECT_EQ(Drain(moved), (std::vector<std::u16string>{u"B", u"C", u"D"}));

    // B, C and D were never read through this parser, yet after the clearing it must report the
    // end.
    parser.ClearBuffer();
    EXPECT_FALSE(parser.GetToken(token));
}

TEST(ExpressionParser, ChainedParsersAreReadAfterTheOwnInputInTheOrderChained)
{
    CZrExpressionParser waiting(nullptr, Chain({Text(u"1")}));
    waiting.SetNextParser(new CZrExpressionParser(nullptr, Chain({Text(u"2 3")})));
    // The second call adds behind the parser chained first. If it replaced that one, 2 and 3 would
    // be missing from the result.
    waiting.SetNextParser(new CZrExpressionParser(nullptr, Chain({Text(u"4")})));
    EXPECT_EQ(Drain(waiting), (std::vector<std::u16string>{u"1", u"2", u"3", u"4"}));
    EXPECT_EQ(waiting.GetNextParser(), nullptr);
}

TEST(ExpressionParser, ADestroyedStaticParserIsNotLeftBehind)
{
    {
        CZrExpressionParser parser(nullptr, OdResBufPtr());
        CZrExpressionParser::SetStaticExpressionParser(&parser);
    }
    EXPECT_EQ(CZrExpressionParser::GetStaticExpressionParser(), nullptr);

    // A scope inside another gives the outer scope's parser back, not none.
    CZrExpressionParser outer(nullptr, OdResBufPtr());
    CZrExpressionParser inner(nullptr, OdResBufPtr());
    {
        // The scope must be kept in a named variable: a discarded result would be destroyed at
        // once and give the former parser back before it was used.
        const auto outerScope = StaticParserForScope(&outer);
        {
            const auto innerScope = StaticParserForScope(&inner);
            EXPECT_EQ(CZrExpressionParser::GetStaticExpressionParser(), &inner);
        }
        EXPECT_EQ(CZrExpressionParser::GetStaticExpressionParser(), &outer);
    }
    EXPECT_EQ(CZrExpressionParser::GetStaticExpressionParser(), nullptr);
}

TEST(HistoryEntries, ChildrenBelongToTheirParent)
{
    std::unique_ptr<CZrHistoryCommand> line = CZrHistoryCommand::Create(CZrString(u"LINE"), CZrString(u"LINE"), 0);
    // The child is moved into its parent, and the plain pointer returned is the same entry, good
    // only as long as the parent keeps it.
    CZrHistoryEntry* arg = line->AddChild(CZrHistoryArg::Create(Str(u"0,0")));
    ASSERT_EQ(line->GetChildren().size(), 1u);
    EXPECT_EQ(line->GetChildren()[0].get(), arg);
    EXPECT_FALSE(arg->IsCommand());
    EXPECT_EQ(arg->GetValue()->getString(), OdString(u"0,0"));
}

} // namespace
