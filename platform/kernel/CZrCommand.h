#pragma once

#include "platform/drawing/OdEdCommand.h"
#include "platform/kernel/CZrString.h"

class CZrDocument;

// A command of the program's own modules. Adds the group names the command road
// relies on and the undefine switch: an undefined command is reached only with
// the "." prefix.
class CZrCommand : public OdEdCommand
{
public:
    // The group of the commands built into the start-up command modules.
    static CZrString GetBuiltInGroupName();
    // The group that holds the LISP-defined commands of one document; every such
    // group name contains "LISP", which is how the parser tells them apart.
    static CZrString GetLISPGroupName(const CZrDocument* document);

    // Hides the command from plain names on the command stack, or shows it again.
    void undefine(bool undefined);

    // There is no help viewer; the command says so instead of pretending.
    virtual bool OpenHelp() const { return false; }
};
