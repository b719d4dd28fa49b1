#include "documents/CZrEditorReactorImpl.h"

#include "documents/ProgramDatabase.h"
#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

CZrDocument* CZrEditorReactorImpl::DocumentOf(OdEdCommandContext* context) const
{
  if (auto* commandContext = dynamic_cast<CZrCommandContext*>(context))
    if (CZrDocument* document = commandContext->GetDocument())
      return document;
  CZrDocumentManager* manager = m_manager;
  if (manager == nullptr)
    if (CZrSystemServices* services = GetZrSystemServices())
      manager = services->GetDocumentManager();
  return manager ? manager->GetCurrentDocument() : nullptr;
}

void CZrEditorReactorImpl::commandWillStart(OdEdCommand* command, OdEdCommandContext* context)
{
  if (command == nullptr)
    return;
  CZrDocument* document = DocumentOf(context);
  if (document == nullptr)
    return;
  if (static_cast<std::uint32_t>(command->flags()) & OdEdCommand::kNoUndoMarker)
    return;
  CZrDatabase* database = ProgramDatabaseOf(document->GetZrDatabase().get());
  if (database == nullptr)
    return;
  // A transparent command runs inside the step of the command it interrupts.
  CZrCommandContext* commandContext = document->GetCommandContext();
  if (commandContext && commandContext->HasNestedQuoted())
    return;
  database->StartCommandUndoRecord(CZrString(command->localName()));
}

void CZrEditorReactorImpl::Attach()
{
  if (OdEditorPtr editor = odedEditor())
    editor->addReactor(static_cast<OdEditorReactor*>(this));
  if (OdEdCommandStack* stack = odedRegCmds())
    stack->addReactor(this);
}

void CZrEditorReactorImpl::Detach()
{
  if (OdEdCommandStack* stack = odedRegCmds())
    stack->removeReactor(this);
  if (OdEditorPtr editor = odedEditor())
    editor->removeReactor(static_cast<OdEditorReactor*>(this));
}
