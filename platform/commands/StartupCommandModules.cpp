#include "platform/commands/ClipboardCommands.h"
#include "platform/commands/DropGeometryCommand.h"
#include "platform/commands/InterfaceCommands.h"
#include "platform/commands/PageSetupCommands.h"
#include "platform/commands/PrintCommands.h"
#include "platform/commands/SheetCommands.h"
#include "platform/commands/ShellCommands.h"

#include "modules/annotate/AnnotationCommands.h"
#include "modules/annotate/DimensionRemeasuring.h"
#include "modules/draw/DrawingCommands.h"
#include "modules/layers/LayerCommands.h"
#include "modules/modify/EditingCommands.h"

#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/OdRxObjectImpl.h"

namespace {

// The suffix start-up gives every module name it loads.
constexpr const char16_t* kModuleSuffix = u"_3.05_9";

// A module that start-up loads by name and that carries nothing of its own yet.
class EmptyStartupModule : public OdRxModule
{};

// A command module of the drafting modules (modules/): its table's commands
// exist on the command stack while it is loaded.
class DraftingCommandsModule : public OdRxModule
{
public:
    using Table = std::span<const DraftingCommandRow> (*)();
    // What a module attaches to the platform's classes besides its commands
    // (a protocol extension), for as long as it is loaded.
    using Attach = OdRxObjectPtr (*)();
    using Detach = void (*)(OdRxObject*);
    explicit DraftingCommandsModule(Table table, Attach attach = nullptr, Detach detach = nullptr)
        : m_table(table), m_attach(attach), m_detach(detach)
    {}

    void initApp() override
    {
        AddDraftingCommands(odedRegCmds(), m_table());
        if (m_attach)
            m_attached = m_attach();
    }
    void uninitApp() override
    {
        if (m_detach)
            m_detach(m_attached.get());
        m_attached = OdRxObjectPtr();
        RemoveDraftingCommands(odedRegCmds(), m_table());
    }

private:
    Table m_table;
    Attach m_attach;
    Detach m_detach;
    OdRxObjectPtr m_attached;
};

// The command module: the shell's own commands and the editing commands exist
// on the command stack while it is loaded.
class ShellCommandsModule : public OdRxModule
{
public:
    void initApp() override
    {
        AddDraftingCommands(odedRegCmds(), EditingCommands());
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
        RemoveDraftingCommands(odedRegCmds(), EditingCommands());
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

template <std::span<const DraftingCommandRow> (*table)()>
OdRxModulePtr CreateDraftingModule()
{
    return OdRxObjectImpl<DraftingCommandsModule, OdRxModule>::createObject(table);
}

// The annotation module also measures edited dimensions again.
OdRxModulePtr CreateAnnotationModule()
{
    return OdRxObjectImpl<DraftingCommandsModule, OdRxModule>::createObject(
        AnnotationCommands, AttachDimensionRemeasuring, DetachDimensionRemeasuring);
}

struct ModuleRow
{
    const char16_t* name;
    OdBuiltInModuleFactory factory;
};

const ModuleRow kModules[] = {
    {u"ZRGripPoints", CreateEmptyModule},
    {u"ZRProperties", CreateEmptyModule},
    {u"ZRCurves", CreateDraftingModule<DrawingCommands>},
    {u"TD_DynBlocks", CreateEmptyModule},
    {u"ZREvalWatcher", CreateEmptyModule},
    {u"ZRCommands", CreateShellCommandsModule},
    {u"ZRDimCommands", CreateAnnotationModule},
    {u"ZrConstraints", CreateEmptyModule},
    {u"ExtCommands", CreateDraftingModule<LayerCommands>},
    {u"Zr3DConnexion", CreateEmptyModule},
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
