/*
 * Checks how typed text is resolved to a registered command and what a token then says about
 * itself. The fixture registers a few commands on the process-wide command stack, and the tests
 * build tokens from text, call Resolve and compare the command found or the token's flags. Since
 * that stack outlives a test, the fixture takes its groups off again afterwards.
 */
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/kernel/CZrCommand.h"
#include "platform/kernel/CZrCommandToken.h"

#include <gtest/gtest.h>

namespace {

// A command that has names and nothing else. Execute does nothing because the tests look commands
// up and do not run them.
class NamedCommand : public CZrCommand
{
public:
    NamedCommand(const char16_t* global, const char16_t* local, const char16_t* group)
        : m_global(global), m_local(local), m_group(group)
    {}
    OdString globalName() const override { return m_global; }
    OdString localName() const override { return m_local; }
    OdString groupName() const override { return m_group; }
    void execute(OdEdCommandContext*) override {}

private:
    OdString m_global, m_local, m_group;
};

class CommandTokens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // LINE is the one command with a different local name, which lets the tests see whether a
        // lookup went by the global or the local one.
        Add(u"LINE", u"LIGNE", u"TOKEN_TESTS");
        Add(u"-LAYER", u"-LAYER", u"TOKEN_TESTS");
        Add(u"SETVAR", u"SETVAR", u"TOKEN_TESTS");
        Add(u"MYLISPCMD", u"MYLISPCMD", u"LISP_COMMANDS_0");
    }
    void TearDown() override
    {
        // Lifts an undefine a test may have left behind, and does so while LINE is still
        // registered.
        odedRegCmds()->setCommandDefined(OdString(u"LINE"), true);
        odedRegCmds()->removeGroup(OdString(u"TOKEN_TESTS"));
        odedRegCmds()->removeGroup(OdString(u"LISP_COMMANDS_0"));
    }
    void Add(const char16_t* global, const char16_t* local, const char16_t* group)
    {
        odedRegCmds()->addCommand(OdRxObjectImpl<NamedCommand, OdEdCommand>::createObject(global, local, group).get());
    }
    // Gives the global name of the command found, so LIGNE comes back as LINE, or "-" when nothing
    // resolves.
    static OdString Resolved(const char16_t* text)
    {
        CZrCommandToken token{CZrString(text), nullptr};
        OdEdCommand* command = token.Resolve();
        return command ? command->globalName() : OdString(u"-");
    }
};

TEST_F(CommandTokens, NamesResolveByTheirPrefixes)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* command;
    };
    // An underscore asks for the global name, so _LIGNE finds nothing. A hyphen belongs to the
    // name, so LAYER does not reach -LAYER.
    const Case cases[] = {
        {u"LINE", u"LINE"},   {u"LIGNE", u"LINE"},  {u"_LINE", u"LINE"},    {u"_LIGNE", u"-"},
        {u"'_LINE", u"LINE"}, {u"._LINE", u"LINE"}, {u"-LAYER", u"-LAYER"}, {u"_-LAYER", u"-LAYER"},
        {u"LAYER", u"-"},     {u"(LINE)", u"-"},    {u"'", u"-"},           {u"", u"-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Resolved(c.text), OdString(c.command)) << OdString(c.text).toQString().toStdString();
}

TEST_F(CommandTokens, AnUndefinedCommandAnswersOnlyToTheDotPrefix)
{
    // The temporary smart pointer is gone after this statement; the plain pointer stays good
    // because the stack still holds the command.
    auto* line = dynamic_cast<CZrCommand*>(odedRegCmds()->lookupCmd(OdString(u"LINE")).get());
    ASSERT_NE(line, nullptr);
    line->undefine(true);
    EXPECT_EQ(Resolved(u"LINE"), OdString(u"-"));
    EXPECT_EQ(Resolved(u"_LINE"), OdString(u"-"));
    EXPECT_EQ(Resolved(u"._LINE"), OdString(u"LINE"));
    EXPECT_EQ(Resolved(u"_.LINE"), OdString(u"LINE"));
    line->undefine(false);
    EXPECT_EQ(Resolved(u"LINE"), OdString(u"LINE"));
}

TEST_F(CommandTokens, TokensTellWhatKindTheyAre)
{
    CZrCommandToken quoted{CZrString(u"'_LINE"), nullptr};
    quoted.Resolve();
    EXPECT_TRUE(quoted.IsQuoted());
    EXPECT_FALSE(quoted.IsLISP());
    EXPECT_EQ(quoted.GetCommandName(), CZrString(u"LINE"));

    // No command comes back for a LISP expression, yet the token still knows what it is, so a null
    // result alone does not mean an unknown name.
    CZrCommandToken lisp{CZrString(u"(setq a 1)"), nullptr};
    EXPECT_EQ(lisp.Resolve(), nullptr);
    EXPECT_TRUE(lisp.IsLISP());

    CZrCommandToken setvar{CZrString(u"setvar"), nullptr};
    setvar.Resolve();
    EXPECT_TRUE(setvar.IsSetVarCommand());
    EXPECT_FALSE(setvar.IsLISPRegisteredCommand());

    CZrCommandToken lispDefined{CZrString(u"MYLISPCMD"), nullptr};
    lispDefined.Resolve();
    EXPECT_TRUE(lispDefined.IsLISPRegisteredCommand());

    // A copy keeps the resolved command and the mark.
    quoted.SetMark(true);
    const CZrCommandToken copy = quoted;
    EXPECT_TRUE(copy.HasMark());
    EXPECT_EQ(copy.GetCommand(), quoted.GetCommand());
}

} // namespace
