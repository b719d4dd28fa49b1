#include "modules/draw/DrawingCommands.h"

std::span<const DraftingCommandRow> DrawingCommands()
{
    return {};
}
