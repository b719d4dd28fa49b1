#pragma once

#include "platform/kernel/CZrString.h"

class CZrHistoryStack;

// The named history stacks of one drawing ("CCS", "REFEDIT", "REFEDITUNDO",
// "FINDFILEDATA", "LASTDIM" and any a component registers). The container
// owns the stacks; it is destroyed only by its database, never through this
// interface.
class CZrDatabaseHistory
{
public:
    // The stack registered under exactly `name`, or null.
    virtual CZrHistoryStack* GetHistory(const CZrString& name) = 0;
    // Stores `stack` under `name` (adding the name when missing) and answers
    // the stored entry. A stack stored before under the name is replaced and
    // not deleted: whoever replaces it takes it back.
    virtual CZrHistoryStack*& SetHistory(const CZrString& name, CZrHistoryStack* stack) = 0;

protected:
    ~CZrDatabaseHistory() = default;
};
