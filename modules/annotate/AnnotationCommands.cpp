#include "modules/annotate/AnnotationCommands.h"

std::span<const DraftingCommandRow> AnnotationCommands()
{
    return {};
}
