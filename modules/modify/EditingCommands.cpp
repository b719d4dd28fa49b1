#include "modules/modify/EditingCommands.h"

std::span<const DraftingCommandRow> EditingCommands()
{
    return {};
}
