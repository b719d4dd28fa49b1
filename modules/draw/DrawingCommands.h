#pragma once

#include "modules/common/DraftingCommand.h"

#include <span>

// The drawing commands: lines, curves, polylines, points, text: the table the start-up's module puts on the command stack.
std::span<const DraftingCommandRow> DrawingCommands();
