#pragma once

#include <cstdint>
#include <span>

class OdEdCommandContext;
class OdEdCommandStack;

// One row of a command module's table: the command's global name, its
// OdEdCommand::Flags and what it does. A module's commands are all in one
// table, so that adding and removing them cannot drift apart.
struct DraftingCommandRow
{
    const char16_t* name;
    std::uint32_t flags;
    void (*body)(OdEdCommandContext* context);
};

// Puts every command of a table on the command stack, in the group of the
// built-in commands; the other takes them off again (a command already gone
// is no error).
void AddDraftingCommands(OdEdCommandStack* stack, std::span<const DraftingCommandRow> table);
void RemoveDraftingCommands(OdEdCommandStack* stack, std::span<const DraftingCommandRow> table);
