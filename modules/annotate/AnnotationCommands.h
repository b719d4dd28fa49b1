#pragma once

#include "modules/common/DraftingCommand.h"

#include <span>

// The annotation commands: blocks and attributes, hatches, dimensions: the table the start-up's module puts on the command stack.
std::span<const DraftingCommandRow> AnnotationCommands();
