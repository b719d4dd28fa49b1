/*
 * Settles the pick-first set and its grips when a command ends. It finds the document, refreshes
 * the grips after a grip command that ran alone, and then decides whether the selection is emptied
 * or kept. The order matters, since the clearing step comes last and works on the same set. It
 * hears of commands only between Attach and Detach.
 */
#include "documents/CZrGripUpdateReactorImpl.h"

#include "documents/CZrDocumentImpl.h"
#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

void CZrGripUpdateReactorImpl::Attach()
{
    if (OdEditorPtr editor = odedEditor())
        editor->addReactor(static_cast<OdEditorReactor*>(this));
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->addReactor(this);
}

void CZrGripUpdateReactorImpl::Detach()
{
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->removeReactor(this);
    if (OdEditorPtr editor = odedEditor())
        editor->removeReactor(static_cast<OdEditorReactor*>(this));
}

void CZrGripUpdateReactorImpl::commandEnded(OdEdCommand* command, OdEdCommandContext* context)
{
    auto* commandContext = dynamic_cast<CZrCommandContext*>(context);
    CZrDocument* document = commandContext ? commandContext->GetDocument() : nullptr;
    // Without a document from the context, the current one is used, from the manager held here or
    // else from the services.
    if (!document) {
        CZrDocumentManager* manager = m_manager;
        if (!manager)
            if (CZrSystemServices* services = GetZrSystemServices())
                manager = services->GetDocumentManager();
        document = manager ? manager->GetCurrentDocument() : nullptr;
    }
    auto* documentImpl = dynamic_cast<CZrDocumentImpl*>(document);
    if (!documentImpl)
        return;
    CZrSelectionSetImplPrivate* pickFirst = documentImpl->GetMainSelectionSet();
    CZrUserIOImpl& manager = documentImpl->GetInputPointManager();
    // The ending command's own context is preferred, so that the count and top token below
    // describe that command.
    CZrCommandContext* tokens = commandContext ? commandContext : documentImpl->GetCommandContext();
    const int count = tokens ? tokens->GetCount() : 0;
    const QString name = command ? command->globalName().toQString() : QString();
    // Only a grip command with a count of 1 refreshes the grips; inside another command they are
    // left alone.
    if (name.contains(QLatin1String("GRIP")) && count == 1 && pickFirst) {
        manager.GetGripPointsImpl().UpdateAll(pickFirst, true);
        manager.GetActiveView()->SetGrips(manager.GetGripPointsImpl().AllPoints());
    }
    const CZrCommandToken* top = tokens ? tokens->GetTop() : nullptr;
    // A command that selects into the pick-first set keeps what it selected:
    // the main tracker's click (run as "_MAINSELECT", whose global name has no
    // underscore) and the commands that say they work on the set.
    const bool selectsIntoPickFirst = (QLatin1String("_") + name).contains(QLatin1String("_MAINSELECT")) ||
                                      (command && (command->flags() & OdEdCommand::kUsePickset));
    // A marked top token with count 1 empties the set, and so does count 2 with HasLISP(); count 2
    // without it keeps the set, as does a LISP-registered command at any count.
    if (!selectsIntoPickFirst && top && top->HasMark() && (count == 1 || (count > 1 && tokens->HasLISP())) &&
        !top->IsLISPRegisteredCommand()) {
        if (!pickFirst)
            return;
        pickFirst->Clear();
    }
    // Reached whether the set was emptied or kept, so remove mode does not outlast the command.
    if (pickFirst)
        pickFirst->SetRemoveMode(false);
}
