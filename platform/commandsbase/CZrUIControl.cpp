/*
 * Keeps a control's enabled state in step with the command stack. The constructor registers
 * m_watch as a reactor and the destructor removes it, so the stack does not call into a destroyed
 * control. Each start or finish changes m_runningCommands and leads to Update(), which refreshes
 * the content before it sets the enabled state. Running commands are counted, not flagged, so the
 * end of a nested one does not enable the control early.
 */
#include "platform/commandsbase/CZrUIControl.h"

#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

CZrUIControl::CZrUIControl(OdDbDatabase* database, bool followActiveDocument)
    : m_database(database), m_followActiveDocument(followActiveDocument)
{
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->addReactor(&m_watch);
}

CZrUIControl::~CZrUIControl()
{
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->removeReactor(&m_watch);
}

void CZrUIControl::SetDisabledOnCommand(bool disabled)
{
    m_disabledOnCommand = disabled;
    Update();
}

void CZrUIControl::CommandAlreadyRunning()
{
    // A running command already counted must not be counted again or reset to 1.
    if (m_runningCommands > 0)
        return;
    m_runningCommands = 1;
    Update();
}

OdDbDatabase* CZrUIControl::GetDatabase() const
{
    if (m_database || !m_followActiveDocument)
        return m_database;
    CZrSystemServices* services = GetZrSystemServices();
    CZrDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    CZrDocument* document = documents ? documents->GetCurrentDocument() : nullptr;
    return document ? OdDbDatabase::cast(document->GetZrDatabase().get()).get() : nullptr;
}

void CZrUIControl::Update()
{
    UpdateInternal();
    SetEnabled(IsAvailable() && !(m_disabledOnCommand && IsCommandRunning()));
}

void CZrUIControl::CommandWatch::commandWillStart(OdEdCommand*, OdEdCommandContext*)
{
    ++m_owner.m_runningCommands;
    m_owner.CommandStarted();
}

void CZrUIControl::CommandFinished()
{
    // A control made during a command may hear its end without its start; at -1, the next start
    // would give 0 and look idle.
    if (m_runningCommands > 0)
        --m_runningCommands;
    // A finished command may have changed what the control shows.
    Invalidate();
    Update();
}
