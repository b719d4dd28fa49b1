#include "platform/commands/ClipboardCommands.h"
#include "platform/commands/DropGeometryCommand.h"
#include "platform/commands/InterfaceCommands.h"
#include "platform/commands/PageSetupCommands.h"
#include "platform/commands/PrintCommands.h"
#include "platform/commands/SheetCommands.h"
#include "platform/commands/ShellCommands.h"

#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/OdRxObjectImpl.h"

namespace {

// The suffix start-up gives every module name it loads.
constexpr const char16_t* kModuleSuffix = u"_3.05_9";

// A module that start-up loads by name and that carries nothing of its own yet.
class EmptyStartupModule : public OdRxModule
{};

// The command module: its commands exist on the command stack while it is loaded.
class ShellCommandsModule : public OdRxModule
{
public:
    void initApp() override
    {
        RegisterShellCommands(odedRegCmds());
        RegisterSheetCommands(odedRegCmds());
        RegisterInterfaceCommands(odedRegCmds());
        RegisterClipboardCommands(odedRegCmds());
        RegisterPrintCommands(odedRegCmds());
        RegisterPageSetupCommands(odedRegCmds());
        RegisterDropGeometryCommand(odedRegCmds());
    }
    void uninitApp() override
    {
        UnregisterDropGeometryCommand(odedRegCmds());
        UnregisterPageSetupCommands(odedRegCmds());
        UnregisterPrintCommands(odedRegCmds());
        UnregisterClipboardCommands(odedRegCmds());
        UnregisterInterfaceCommands(odedRegCmds());
        UnregisterSheetCommands(odedRegCmds());
        UnregisterShellCommands(odedRegCmds());
    }
};

OdRxModulePtr CreateEmptyModule()
{
    return OdRxObjectImpl<EmptyStartupModule, OdRxModule>::createObject();
}

OdRxModulePtr CreateShellCommandsModule()
{
    return OdRxObjectImpl<ShellCommandsModule, OdRxModule>::createObject();
}

struct ModuleRow
{
    const char16_t* name;
    OdBuiltInModuleFactory factory;
};

const ModuleRow kModules[] = {
    {u"ZRGripPoints", CreateEmptyModule},  {u"ZRProperties", CreateEmptyModule},
    {u"ZRCurves", CreateEmptyModule},      {u"TD_DynBlocks", CreateEmptyModule},
    {u"ZREvalWatcher", CreateEmptyModule}, {u"ZRCommands", CreateShellCommandsModule},
    {u"ZRDimCommands", CreateEmptyModule}, {u"ZrConstraints", CreateEmptyModule},
    {u"ExtCommands", CreateEmptyModule},   {u"Zr3DConnexion", CreateEmptyModule},
};

OdString DecoratedName(const char16_t* name)
{
    return OdString(name) + OdString(kModuleSuffix);
}

} // namespace

void RegisterStartupCommandModules()
{
    for (const ModuleRow& row : kModules)
        odrxRegisterBuiltInModule(DecoratedName(row.name), row.factory);
}

void UnregisterStartupCommandModules()
{
    for (const ModuleRow& row : kModules)
        odrxUnregisterBuiltInModule(DecoratedName(row.name));
}
