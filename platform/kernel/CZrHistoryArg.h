#pragma once

#include "platform/kernel/CZrHistoryCommand.h"

// An answer given to a command, recorded under the command's log entry.
class CZrHistoryArg : public CZrHistoryEntry
{
public:
    static std::unique_ptr<CZrHistoryArg> Create(OdResBufPtr value);
    bool IsCommand() const override { return false; }

private:
    CZrHistoryArg() = default;
};
