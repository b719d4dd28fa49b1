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
    odrxDynamicLinker()->unloadModule(OdString(u"ZRCommands_3.05_9"));
    UnregisterStartupCommandModules();
  }
};

TEST_F(StartupCommandModules, EveryNameStartUpLoadsIsBuiltIn)
{
  for (const char16_t* name : {u"ZRGripPoints", u"ZRProperties", u"ZRCurves", u"TD_DynBlocks", u"ZREvalWatcher",
                               u"ZRCommands", u"ZRDimCommands", u"ZrConstraints", u"ExtCommands", u"Zr3DConnexion"})
    EXPECT_TRUE(odrxHasBuiltInModule(OdString(name) + OdString(u"_3.05_9"))) << OdString(name).toQString().toStdString();
  EXPECT_FALSE(odrxHasBuiltInModule(OdString(u"ZRCommandsPro_3.05_9")));
}

TEST_F(StartupCommandModules, TheCommandModuleBringsItsCommandsAndTakesThemAway)
{
  OdEdCommandStack* stack = odedRegCmds();
  ASSERT_TRUE(stack->lookupCmd(OdString(u"DOCINIT")).isNull());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"ZRCommands_3.05_9")).isNull());

  struct Row { const char16_t* name; std::uint32_t flags; };
  const Row rows[] = {
    {u"DOCINIT", OdEdCommand::kStartupScriptsFollow | OdEdCommand::kNoHistory},
    {u"SETVAR", OdEdCommand::kTransparent},
    {u"HELP", OdEdCommand::kTransparent | OdEdCommand::kNoHistory},
    {u"CLOSE", 0}, {u"EXIT", 0}, {u"SETACTIVEDOCUMENT", 0}, {u"NEW", 0}, {u"OPEN", 0},
    {u"SAVE", 0},  {u"UNDO", 0}, {u"REDO", 0}, {u"LOADSCRIPT", 0}, {u"REPEAT", 0},
  };
  for (const Row& row : rows) {
    OdEdCommandPtr command = stack->lookupCmd(OdString(row.name), OdEdCommandStack::kGlobalNames);
    ASSERT_FALSE(command.isNull()) << OdString(row.name).toQString().toStdString();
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
    EXPECT_THROW(stack->executeCommand(command.get(), nullptr), OdError) << OdString(name).toQString().toStdString();
  }
  UnregisterShellCommands(stack);
}

} // namespace
