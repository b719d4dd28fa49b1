#include "platform/commands/InterfaceCommands.h"

#include "platform/commands/CZrShellCommand.h"
#include "platform/commands/CZrShellCommandHost.h"
#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/OdCmColor.h"
#include "platform/kernel/CZrCommand.h"
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

QString InterfaceText(const char* text)
{
    return QCoreApplication::translate("InterfaceCommands", text);
}

OdEdUserIO& InterfaceUserIO(OdEdCommandContext* context)
{
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    if (io == nullptr)
        throw OdError(eNotInitializedYet);
    return *io;
}

// LOCKUI is an application variable: it is set through the variable
// dictionary, so the change is announced like any other.
void LockUI(OdEdCommandContext* context)
{
    OdEdUserIO& io = InterfaceUserIO(context);
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    OdSysVarInfoPtr entry =
        dictionary.isNull() ? OdSysVarInfoPtr() : OdSysVarInfo::cast(dictionary->getAt(OdString(u"LOCKUI")).get());
    if (entry.isNull() || entry->getter == nullptr || entry->setter == nullptr)
        ThrowRefusal(InterfaceText("Unknown variable name."), eKeyNotFound);
    auto* databaseContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* database = databaseContext ? databaseContext->database() : nullptr;
    const OdResBufPtr current = entry->getter(database);
    const int now = current.isNull() ? 0 : int(current->getInt16());
    const int value = io.getInt(OdString(InterfaceText("Enter new value for LOCKUI <%1>: ").arg(now)), 0, now);
    if (value < 0 || value > 15)
        ThrowRefusal(InterfaceText("Requires an integer between 0 and 15."), eInvalidInput);
    entry->setter(database, OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(value)).get());
}

void ToolBars(OdEdCommandContext* context)
{
    OdEdUserIO& io = InterfaceUserIO(context);
    CZrShellCommandHost* host = GetShellCommandHost();
    const auto bars = host ? host->ToolBars() : std::vector<std::pair<CZrString, bool>>();
    if (bars.empty()) {
        io.putString(OdString(InterfaceText("No toolbars are loaded.")));
        return;
    }
    for (const auto& [title, shown] : bars)
        io.putString(OdString(InterfaceText(shown ? "  %1 (shown)" : "  %1 (hidden)").arg(title.toQString())));
    const OdString name = io.getString(OdString(InterfaceText("Enter toolbar name to show or hide <done>: ")));
    if (name.isEmpty())
        return;
    const QString option =
        io.getString(OdString(InterfaceText("Enter an option [Show/Hide] <Show>: "))).toQString().trimmed().toUpper();
    bool show = true;
    if (option == QLatin1String("H") || option == QLatin1String("HIDE") || option == QLatin1String("_HIDE"))
        show = false;
    else if (!option.isEmpty() && option != QLatin1String("S") && option != QLatin1String("SHOW") &&
             option != QLatin1String("_SHOW"))
        ThrowRefusal(InterfaceText("Invalid option."), eInvalidInput);
    if (!host->ShowToolBar(CZrString(name), show))
        ThrowRefusal(InterfaceText("Toolbar \"%1\" not found.").arg(name.toQString()), eKeyNotFound);
}

// Runs the command line's form of a command.
void RunLineForm(OdEdCommandContext* context, const char16_t* name)
{
    OdEdCommandStack* stack = odedRegCmds();
    OdEdCommandPtr lineForm = stack ? stack->lookupCmd(OdString(name)) : OdEdCommandPtr();
    if (lineForm.isNull())
        ThrowRefusal(InterfaceText("Unknown command \"%1\".").arg(QString::fromUtf16(name + 1)), eKeyNotFound);
    lineForm->execute(context);
}

// Whether the command's prompts are answered by a script, by LISP or by the
// command it runs inside rather than by a user at the keyboard.
bool AnswersAreWaiting()
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    CZrDocument* document = documents ? documents->GetCurrentDocument() : nullptr;
    CZrCommandContext* running = document ? document->GetCommandContext() : nullptr;
    return !running || running->GetCount() > 1 || running->IsScriptRunning() || running->HasLISP();
}

// LAYER opens the Layers panel for a user at the keyboard; where there is no
// window to show it in, or a script, LISP or another command answers its
// prompts, the command line's form (-LAYER) asks instead: a routine's
// (command "_.LAYER" "_M" "WALLS" "") makes its layer rather than showing a
// panel nobody reads while its answers run as commands.
void Layer(OdEdCommandContext* context)
{
    CZrShellCommandHost* host = GetShellCommandHost();
    if (host && !AnswersAreWaiting() && host->ShowLayersPanel())
        return;
    RunLineForm(context, u"-LAYER");
}

// COLOR asks in the colour dialog where a user can answer it and nothing
// else answers its prompts; otherwise the command line's form (-COLOR) asks, so that
// scripts and unattended runs go on as they always have.
void Colour(OdEdCommandContext* context)
{
    CZrShellCommandHost* host = GetShellCommandHost();
    auto* databaseContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* database = databaseContext ? databaseContext->database() : nullptr;
    if (host && database && !AnswersAreWaiting()) {
        OdCmColor colour = database->getCECOLOR();
        bool chosen = false;
        if (host->PickColour(colour, chosen)) {
            if (chosen)
                database->setCECOLOR(colour);
            return;
        }
    }
    RunLineForm(context, u"-COLOR");
}

void Customize(OdEdCommandContext* context)
{
    InterfaceUserIO(context).putString(OdString(InterfaceText("The interface editor is not part of this build.")));
}

// The properties palette, opened and closed from the keyboard (Ctrl+1) and
// from scripts; without a main window there is nothing to show.
void ShowProperties(bool show)
{
    if (CZrSystemServices* services = GetZrSystemServices())
        services->ShowPropertiesWindow(show);
}

struct InterfaceCommandRow
{
    const char16_t* name;
    std::uint32_t flags;
    void (*body)(OdEdCommandContext*);
};

const InterfaceCommandRow kInterfaceCommands[] = {
    {u"LOCKUI", OdEdCommand::kTransparent | OdEdCommand::kNoUndoMarker, LockUI},
    {u"TOOLBARS", OdEdCommand::kNoUndoMarker, ToolBars},
    {u"CUSTOMIZE", OdEdCommand::kNoUndoMarker, Customize},
    {u"LAYER", 0, Layer},
    {u"COLOR", 0, Colour},
    {u"PROPERTIES", OdEdCommand::kTransparent | OdEdCommand::kNoUndoMarker | OdEdCommand::kUsePickset,
     [](OdEdCommandContext*) { ShowProperties(true); }},
    {u"PROPERTIESCLOSE", OdEdCommand::kTransparent | OdEdCommand::kNoUndoMarker,
     [](OdEdCommandContext*) { ShowProperties(false); }},
};

} // namespace

void RegisterInterfaceCommands(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    for (const InterfaceCommandRow& row : kInterfaceCommands)
        stack->addCommand(OdRxObjectImpl<CZrShellCommand, OdEdCommand>::createObject(OdString(row.name), row.flags,
                                                                                     CZrShellCommand::Body(row.body))
                              .get());
}

void UnregisterInterfaceCommands(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    const OdString group(CZrCommand::GetBuiltInGroupName().str());
    for (const InterfaceCommandRow& row : kInterfaceCommands) {
        try {
            stack->removeCmd(group, OdString(row.name));
        } catch (const OdError&) {
            // Already removed: nothing to do.
        }
    }
}
