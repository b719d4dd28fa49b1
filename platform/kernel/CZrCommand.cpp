/*
 * Builds command group names and switches a command's visibility on the command stack.
 */
#include "platform/kernel/CZrCommand.h"

#include "platform/drawing/OdEdCommandStack.h"
#include "platform/kernel/CZrDocument.h"

CZrString CZrCommand::GetBuiltInGroupName()
{
    return CZrString(u"ORVEL_COMMANDS");
}

CZrString CZrCommand::GetLISPGroupName(const CZrDocument* document)
{
    CZrString name(u"LISP_COMMANDS");
    // Document number 3 gives LISP_COMMANDS_3; a null document gives plain LISP_COMMANDS.
    if (document != nullptr)
        name += CZrString(u"_") + CZrString(std::u16string(QString::number(document->GetZrNumber()).toStdU16String()));
    return name;
}

void CZrCommand::undefine(bool undefined)
{
    // Without a command stack the call has no effect.
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->setCommandDefined(globalName(), !undefined);
}
