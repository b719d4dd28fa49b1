/*
 * Follows pointers from a document to its active view or its top command, and answers null or
 * false at the first link that is null.
 */
#include "platform/commandsbase/ViewChangeQueries.h"

#include "platform/drawing/OdEdCommand.h"
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/render/CZrInputPointManagerImpl.h"

CZrView* GetZrViewForZoomPan(CZrDocument* document)
{
    CZrInputPointManagerImpl* manager = document ? document->GetZrInputPointManager() : nullptr;
    return manager ? manager->GetActiveView() : nullptr;
}

bool IsViewChangingCommandActive(CZrDocument* document)
{
    CZrCommandContext* context = document ? document->GetCommandContext() : nullptr;
    const CZrCommandToken* top = context ? context->GetTop() : nullptr;
    const OdEdCommand* command = top ? top->GetCommand() : nullptr;
    // The inner parentheses are needed: != binds tighter than &.
    return command && (command->flags() & OdEdCommand::kSmartViewChange) != 0;
}
