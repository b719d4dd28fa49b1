#pragma once

#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"

#include <QString>

// A refusal the user reads: the message on the command line, then the command
// ends with `code` having changed nothing.
[[noreturn]] inline void RefuseCommand(OdEdUserIO& io, const QString& message, OdResult code)
{
    io.putString(OdString(message));
    throw OdError(code);
}
