/*
 * Drives a command stack with small commands and a reactor that logs what it is told, then
 * compares lookups and the log with what is expected. The fixture gives each test a fresh log,
 * reactor and stack, but the reactor hears nothing until a test adds it. Names and groups are
 * matched without regard to case, and failures arrive as exceptions. The last test leaves the
 * fixture's stack aside and looks at the one held in the system registry.
 */
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace command_stack_test {

class TestCommand : public OdEdCommand
{
public:
    // The body stands for the command's work; a test passes one that throws to make the command
    // cancel or fail.
    TestCommand(OdString global, OdString local, OdString group, std::function<void()> body = {})
        : m_global(std::move(global)), m_local(std::move(local)), m_group(std::move(group)), m_body(std::move(body))
    {}
    OdString globalName() const override { return m_global; }
    OdString localName() const override { return m_local; }
    OdString groupName() const override { return m_group; }
    void execute(OdEdCommandContext*) override
    {
        // Calling an empty std::function would throw std::bad_function_call, and a command made
        // without a body would then look like a failed one.
        if (m_body)
            m_body();
    }

private:
    OdString m_global;
    OdString m_local;
    OdString m_group;
    std::function<void()> m_body;
};

OdEdCommandPtr makeCommand(const OdChar* global, const OdChar* local, const OdChar* group,
                           std::function<void()> body = {})
{
    return OdRxObjectImpl<TestCommand>::createObject(OdString(global), OdString(local), OdString(group),
                                                     std::move(body));
}

// Turns each notification into one line such as "added A", so a test can compare order and content
// in one go. It keeps a reference to the caller's log, which must outlive it.
class RecordingStackReactor : public OdEdCommandStackReactor
{
public:
    explicit RecordingStackReactor(std::vector<std::string>& log) : m_log(log) {}
    void commandAdded(OdEdCommand* c) override { note("added", c); }
    void commandWillBeRemoved(OdEdCommand* c) override { note("removing", c); }
    void commandWillStart(OdEdCommand* c, OdEdCommandContext*) override { note("start", c); }
    void commandEnded(OdEdCommand* c, OdEdCommandContext*) override { note("ended", c); }
    void commandCancelled(OdEdCommand* c, OdEdCommandContext*) override { note("cancelled", c); }
    void commandFailed(OdEdCommand* c, OdEdCommandContext*) override { note("failed", c); }
    OdEdCommandPtr unknownCommand(const OdString& name, OdEdCommandContext*) override
    {
        // Logged before answering, so the question shows up even when supply is null and no
        // substitute is offered.
        m_log.push_back("unknown " + name.toUtf8());
        return supply;
    }
    OdEdCommandPtr supply;

private:
    void note(const char* what, OdEdCommand* c) { m_log.push_back(std::string(what) + " " + c->globalName().toUtf8()); }
    std::vector<std::string>& m_log;
};

// The order of the members matters: the reactor binds to the log and so comes after it, and the
// stack comes last so that it is destroyed first, while a reactor added to it is still alive.
class CommandStackTest : public ::testing::Test
{
protected:
    std::vector<std::string> log;
    OdStaticRxObject<RecordingStackReactor> reactor{log};
    OdEdCommandStackPtr stack = odedCreateCommandStack();
};

TEST_F(CommandStackTest, LookupByGlobalOrLocalNameInAnyOrOneGroup)
{
    stack->addCommand(makeCommand(u"LINE", u"LINIE", u"DRAW").get());
    stack->addCommand(makeCommand(u"-LAYER", u"-EBENE", u"FORMAT").get());

    struct Case
    {
        const OdChar* name;
        int flags;
        const OdChar* group;
        const char* expected; // global name found, or "" for none
    };
    // Flag 1 searches global names, 2 local names and 3 both; an empty group means any group. So
    // "LINIE" is not found with 1 but "linie" is with 2. The leading dash is part of the name:
    // "LAYER" does not find "-LAYER".
    const Case cases[] = {
        {u"line", 1, u"", "LINE"},    {u"LINIE", 1, u"", ""},        {u"linie", 2, u"", "LINE"},
        {u"LINE", 2, u"", ""},        {u"Linie", 3, u"", "LINE"},    {u"LINE", 3, u"draw", "LINE"},
        {u"LINE", 3, u"FORMAT", ""},  {u"-layer", 3, u"", "-LAYER"}, {u"LAYER", 3, u"", ""},
        {u"LINE", 3, u"NOGROUP", ""},
    };
    for (const Case& c : cases) {
        OdEdCommandPtr found = stack->lookupCmd(OdString(c.name), c.flags, OdString(c.group));
        EXPECT_EQ(found.isNull() ? std::string() : found->globalName().toUtf8(), c.expected)
            << OdString(c.name).toUtf8() << " flags " << c.flags << " group " << OdString(c.group).toUtf8();
    }
}

TEST_F(CommandStackTest, GroupsAddRemoveAndRefuseAbsentOnes)
{
    stack->addReactor(&reactor);
    stack->addCommand(makeCommand(u"A", u"A", u"G1").get());
    stack->addCommand(makeCommand(u"B", u"B", u"G1").get());
    stack->addCommand(makeCommand(u"C", u"C", u"G2").get());
    // The same name in the same group counts as a duplicate even in another case. The refused
    // command leaves no "added a" in the log checked at the end.
    EXPECT_THROW(stack->addCommand(makeCommand(u"a", u"a", u"g1").get()), OdError);

    std::vector<std::string> groups;
    for (OdRxDictionaryIteratorPtr it = stack->newGroupIterator(); !it->done(); it->next())
        groups.push_back(it->getKey().toUtf8());
    EXPECT_EQ(groups, (std::vector<std::string>{"G1", "G2"}));

    // Taking out a whole group announces each of its commands, which gives "removing A" and
    // "removing B" in the log.
    stack->removeGroup(OdString(u"g1"));
    EXPECT_TRUE(stack->lookupCmd(OdString(u"A")).isNull());
    EXPECT_FALSE(stack->lookupCmd(OdString(u"C")).isNull());
    try {
        stack->removeGroup(OdString(u"G1"));
        FAIL() << "an absent group must throw";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), eKeyNotFound);
    }
    // This empties G2, so the same call repeated finds nothing to remove and throws.
    stack->removeCmd(OdString(u"G2"), OdString(u"C"));
    EXPECT_THROW(stack->removeCmd(OdString(u"G2"), OdString(u"C")), OdError);
    EXPECT_EQ(log,
              (std::vector<std::string>{"added A", "added B", "added C", "removing A", "removing B", "removing C"}));
}

// A name in two groups resolves in the group that came first; a group removed
// (with its last command or whole) and added again comes last.
TEST_F(CommandStackTest, LookupFollowsTheOrderInWhichGroupsCame)
{
    // Both commands are called X, so the group of the one found tells which of them won the
    // lookup.
    auto groupOf = [this] {
        OdEdCommandPtr found = stack->lookupCmd(OdString(u"X"));
        return found.isNull() ? std::string("<none>") : found->groupName().toUtf8();
    };
    stack->addCommand(makeCommand(u"X", u"X1", u"FIRST").get());
    stack->addCommand(makeCommand(u"X", u"X2", u"SECOND").get());
    EXPECT_EQ(groupOf(), "FIRST");
    stack->removeCmd(OdString(u"FIRST"), OdString(u"X"));
    EXPECT_EQ(groupOf(), "SECOND");
    stack->addCommand(makeCommand(u"X", u"X1", u"FIRST").get());
    // FIRST lost its place when its only command went, so on its return it stands behind SECOND.
    // It wins again below once SECOND is removed.
    EXPECT_EQ(groupOf(), "SECOND");
    stack->removeGroup(OdString(u"second"));
    EXPECT_EQ(groupOf(), "FIRST");
    stack->removeGroup(OdString(u"FIRST"));
    EXPECT_EQ(groupOf(), "<none>");
}

TEST_F(CommandStackTest, ExecuteTellsReactorsHowTheCommandEnded)
{
    stack->addReactor(&reactor);
    OdEdCommandPtr ok = makeCommand(u"OK", u"OK", u"T");
    // The type of the exception decides what the reactor hears: OdEdCancel gives "cancelled", the
    // OdError below gives "failed".
    OdEdCommandPtr cancel = makeCommand(u"ESC", u"ESC", u"T", [] { throw OdEdCancel(); });
    OdEdCommandPtr fail = makeCommand(u"BAD", u"BAD", u"T", [] { throw OdError(eInvalidInput); });

    stack->executeCommand(ok.get(), nullptr);
    // The stack tells its reactors and then lets the exception go on to the caller; neither
    // replaces the other.
    EXPECT_THROW(stack->executeCommand(cancel.get(), nullptr), OdEdCancel);
    try {
        stack->executeCommand(fail.get(), nullptr);
        FAIL();
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), eInvalidInput);
    }
    // Each run leaves exactly two lines, a start and one ending, so a command that threw is not
    // reported as ended as well.
    EXPECT_EQ(log, (std::vector<std::string>{"start OK", "ended OK", "start ESC", "cancelled ESC", "start BAD",
                                             "failed BAD"}));
}

TEST_F(CommandStackTest, UndefinedCommandsAreFoundOnlyWhenAskedFor)
{
    stack->addCommand(makeCommand(u"PLINE", u"PLINE", u"DRAW").get());
    EXPECT_TRUE(stack->setCommandDefined(OdString(u"pline"), false));
    EXPECT_TRUE(stack->lookupCmd(OdString(u"PLINE")).isNull());
    // The command is still on the stack, only hidden: kIncludeUndefined brings it into view, and
    // defining it again makes the plain lookup work.
    EXPECT_FALSE(
        stack->lookupCmd(OdString(u"PLINE"), OdEdCommandStack::kBothNames | OdEdCommandStack::kIncludeUndefined)
            .isNull());
    EXPECT_TRUE(stack->setCommandDefined(OdString(u"PLINE"), true));
    EXPECT_FALSE(stack->lookupCmd(OdString(u"PLINE")).isNull());
    // A name the stack does not hold is answered with false, not with an exception.
    EXPECT_FALSE(stack->setCommandDefined(OdString(u"NOSUCH"), false));
}

TEST_F(CommandStackTest, UnknownCommandAsksReactorsForASubstitute)
{
    // With no reactor there is nobody to ask, so the answer is null and nothing is logged. That is
    // why three calls leave just two "unknown FOO" lines below.
    EXPECT_TRUE(odedFireUnknownCommand(stack.get(), OdString(u"FOO"), nullptr).isNull());
    stack->addReactor(&reactor);
    EXPECT_TRUE(odedFireUnknownCommand(stack.get(), OdString(u"FOO"), nullptr).isNull());
    reactor.supply = makeCommand(u"FOO", u"FOO", u"LISP");
    // Compares pointers: the caller gets the very command the reactor supplied.
    EXPECT_EQ(odedFireUnknownCommand(stack.get(), OdString(u"FOO"), nullptr).get(), reactor.supply.get());
    EXPECT_EQ(log, (std::vector<std::string>{"unknown FOO", "unknown FOO"}));
    reactor.supply.release();
}

TEST_F(CommandStackTest, RegisteredStackIsOneAndLivesInTheRegistry)
{
    // Repeated calls must give the same stack, and the registry must hold that same object under
    // the name "OdEdCommandStack".
    OdEdCommandStack* registered = odedRegCmds();
    EXPECT_EQ(odedRegCmds(), registered);
    EXPECT_EQ(odrxSysRegistry()->getAt(OdString(u"OdEdCommandStack")).get(), registered);
}

} // namespace command_stack_test
