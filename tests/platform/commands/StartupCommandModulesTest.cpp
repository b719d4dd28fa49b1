/*
 * Checks that the modules start-up loads by name are built in, that loading the command module
 * puts its commands on the shared command stack and unloading removes them, and that shell
 * commands refuse to run without a document. The fixture registers the modules before a test and
 * afterwards unloads the command module, then unregisters. The last test does without the linker
 * and registers the commands directly, so it has to remove them itself.
 */
#include "platform/commands/ShellCommands.h"

#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/kernel/CZrCommand.h"

#include <gtest/gtest.h>

namespace {

class StartupCommandModules : public ::testing::Test
{
protected:
    void SetUp() override { RegisterStartupCommandModules(); }
    void TearDown() override
    {
        // Comes before unregistering and also covers a test that stopped at a failed ASSERT with
        // the module loaded. Otherwise there may be nothing to unload, so the result is ignored.
        odrxDynamicLinker()->unloadModule(OdString(u"ZRCommands_3.05_9"));
        UnregisterStartupCommandModules();
    }
};

TEST_F(StartupCommandModules, EveryNameStartUpLoadsIsBuiltIn)
{
    for (const char16_t* name : {u"ZRGripPoints", u"ZRProperties", u"ZRCurves", u"TD_DynBlocks", u"ZREvalWatcher",
                                 u"ZRCommands", u"ZRDimCommands", u"ZrConstraints", u"ExtCommands", u"Zr3DConnexion"})
        EXPECT_TRUE(odrxHasBuiltInModule(OdString(name) + OdString(u"_3.05_9")))
            << OdString(name).toQString().toStdString();
    // A name that merely begins like a built-in one must not match.
    EXPECT_FALSE(odrxHasBuiltInModule(OdString(u"ZRCommandsPro_3.05_9")));
}

TEST_F(StartupCommandModules, TheCommandModuleBringsItsCommandsAndTakesThemAway)
{
    OdEdCommandStack* stack = odedRegCmds();
    // The command must be absent beforehand, or finding it later would say nothing about the
    // module.
    ASSERT_TRUE(stack->lookupCmd(OdString(u"DOCINIT")).isNull());
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"ZRCommands_3.05_9")).isNull());

    struct Row
    {
        const char16_t* name;
        std::uint32_t flags;
    };
    constexpr std::uint32_t kNoUndo = OdEdCommand::kNoUndoMarker;
    const Row rows[] = {
        // Only SETVAR changes the drawing; the others open no undo step of their own.
        {u"DOCINIT", OdEdCommand::kStartupScriptsFollow | OdEdCommand::kNoHistory | kNoUndo},
        {u"SETVAR", OdEdCommand::kTransparent},
        {u"HELP", OdEdCommand::kTransparent | OdEdCommand::kNoHistory | kNoUndo},
        // EXIT and NEW also run with no drawing open (the start-up menus offer them).
        {u"CLOSE", kNoUndo},
        {u"EXIT", kNoUndo | 0x40000000},
        {u"SETACTIVEDOCUMENT", kNoUndo},
        {u"NEW", kNoUndo | 0x40000000},
        {u"OPEN", kNoUndo},
        {u"SAVE", kNoUndo},
        {u"UNDO", kNoUndo},
        {u"U", kNoUndo},
        {u"REDO", kNoUndo},
        {u"LOADSCRIPT", kNoUndo},
        {u"REPEAT", kNoUndo},
    };
    for (const Row& row : rows) {
        OdEdCommandPtr command = stack->lookupCmd(OdString(row.name), OdEdCommandStack::kGlobalNames);
        ASSERT_FALSE(command.isNull()) << OdString(row.name).toQString().toStdString();
        // Compares the whole flag word, so a flag too many fails as well as one missing.
        EXPECT_EQ(command->flags(), row.flags);
        EXPECT_EQ(command->groupName(), OdString(CZrCommand::GetBuiltInGroupName().str()));
    }

    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(OdString(u"ZRCommands_3.05_9")));
    EXPECT_TRUE(stack->lookupCmd(OdString(u"DOCINIT")).isNull());
}

TEST(ShellCommands, RefuseWithoutADocument)
{
    OdEdCommandStack* stack = odedRegCmds();
    RegisterShellCommands(stack);
    for (const char16_t* name : {u"DOCINIT", u"CLOSE", u"SETVAR", u"SAVE"}) {
        OdEdCommandPtr command = stack->lookupCmd(OdString(name));
        ASSERT_FALSE(command.isNull());
        // A null document has to end in an OdError.
        EXPECT_THROW(stack->executeCommand(command.get(), nullptr), OdError)
            << OdString(name).toQString().toStdString();
    }
    // The stack is shared, and the load test expects DOCINIT to be absent when it starts.
    UnregisterShellCommands(stack);
}

} // namespace
