#pragma once

#include "modules/common/DraftingCommand.h"

#include <span>

// The layers, linetypes, properties and the inquiry commands: the table the start-up's module puts on the command stack.
std::span<const DraftingCommandRow> LayerCommands();
