#pragma once

#include "modules/common/DraftingCommand.h"

#include <span>

// The editing commands: erase, move, copy, trim, fillet and the rest: the table the start-up's module puts on the command stack.
std::span<const DraftingCommandRow> EditingCommands();
