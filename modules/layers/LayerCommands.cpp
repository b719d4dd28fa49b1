#include "modules/layers/LayerCommands.h"

std::span<const DraftingCommandRow> LayerCommands()
{
    return {};
}
